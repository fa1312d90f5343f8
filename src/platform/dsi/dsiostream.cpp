#include "platform/dsi/dsiostream.h"

#include "platform/dsi/dsiclient.h"
#include "platform/dsi/dsiservicemanager.h"

#include <atomic>

namespace {

int nextHandle()
{
    static std::atomic<quint32> counter{0};
    return int(counter++ % quint32(std::numeric_limits<int>::max())) + 1;
}

} // namespace

CDSIOStream::CDSIOStream(const CDSIClient &client, DSI::RequestType type, DSI::Command command,
                         quint32 id)
    : m_message{client.dsiInterface(), client.partyId(), command, type, id}
    , m_error(!client.isComponentConnected())
{
}

CDSIOStream::CDSIOStream(DsiMessage message)
    : m_message(std::move(message))
{
}

CDSIOStream &CDSIOStream::operator<<(bool value)
{
    return *this << quint32(value);
}

CDSIOStream &CDSIOStream::operator<<(const CQZString &string)
{
    return *this << (string.isNull() ? CQZBuffer() : CQZBuffer(string.bytes() + '\0'));
}

CDSIOStream &CDSIOStream::operator<<(const CQZBuffer &buffer)
{
    *this << qint32(buffer.bytes().size());
    m_message.payload.append(buffer.bytes());
    return *this;
}

int CDSIOStream::send(int handle)
{
    DsiServiceManager *manager = DsiServiceManager::instance();
    if (m_error || !manager)
        return DSI::NoHandle;

    const bool needsHandle = handle == DSI::NoHandle && m_message.command == DSI::DataRequest;
    m_message.handle = needsHandle ? nextHandle() : handle;
    return manager->send(m_message) ? m_message.handle : DSI::NoHandle;
}

/// Makes room for a number of \a size bytes, behind the padding that aligns it.
char *CDSIOStream::extend(int size)
{
    QByteArray &payload = m_message.payload;
    const int padding = (size - payload.size() % size) % size;
    payload.append(padding + size, '\0');
    return payload.data() + payload.size() - size;
}
