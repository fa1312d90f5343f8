#include "platform/dsi/dsiistream.h"

CDSIIStream::CDSIIStream(DsiMessage message)
    : m_message(std::move(message))
{
}

CDSIIStream &CDSIIStream::operator>>(bool &value)
{
    quint32 number = 0;
    *this >> number;
    value = number != 0;
    return *this;
}

CDSIIStream &CDSIIStream::operator>>(CQZString &string)
{
    CQZBuffer buffer;
    *this >> buffer;
    string = buffer.bytes().isEmpty() ? CQZString() : CQZString(buffer.bytes().constData());
    return *this;
}

CDSIIStream &CDSIIStream::operator>>(CQZBuffer &buffer)
{
    quint32 size = 0;
    *this >> size;
    const char *bytes = take(size, 1);
    buffer = bytes ? CQZBuffer(QByteArray(bytes, int(size))) : CQZBuffer();
    return *this;
}

const char *CDSIIStream::take(quint32 size, int alignment)
{
    const int start = (m_position + alignment - 1) / alignment * alignment;
    if (m_error || qint64(start) + size > m_message.payload.size()) {
        m_error = true;
        m_position = m_message.payload.size();
        return nullptr;
    }
    m_position = start + int(size);
    return m_message.payload.constData() + start;
}
