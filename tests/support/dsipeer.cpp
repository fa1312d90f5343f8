/*
 * Plays the component's side of DSI for a test and records what the library sends to it. Spelled
 * payloads become bytes on the way out, and an incoming message becomes a line of text in the form
 * that dsiMessage() gives, ready to compare. The calls that end in settle() leave nothing queued;
 * after tellAtOnce() and askAtOnce() that is left to a later call, such as takeMessages().
 */
#include "support/dsipeer.h"

#include "support/kivtest.h"

namespace test {

QString dsiMessage(quint32 type, quint32 id, const QByteArray &payload)
{
    return QString::asprintf("type %u, id %X: %s", type, id, bytes(payload).toHex(' ').constData());
}

QString dsiRequest(quint32 id, const QByteArray &payload)
{
    return dsiMessage(256, id, payload);
}

QString dsiSubscription(quint32 id)
{
    return dsiMessage(257, id, "01000000");
}

void DsiPeer::attach(DsiParty &party)
{
    DsiServiceManager::instance()->add(&party);
    settle();
}

void DsiPeer::answer(const DsiMessage &request, quint32 id, const QByteArray &payload,
                     DSI::ResultType result)
{
    respond(request, id, bytes(payload), result);
    settle();
}

void DsiPeer::tell(quint32 id, const QByteArray &payload, DSI::ResultType result)
{
    notify(id, bytes(payload), result);
    settle();
}

void DsiPeer::tellEveryCut(quint32 id, const QByteArray &payload)
{
    const LogCapture quiet;
    const QByteArray whole = bytes(payload);
    // Stops short of the whole: a payload of three bytes gives cuts of 0, 1 and 2. Each goes back
    // to hexadecimal because tell() sends it through bytes() again.
    for (int size = 0; size < whole.size(); ++size)
        tell(id, whole.left(size).toHex());
}

void DsiPeer::ask(quint32 type, quint32 id, const QByteArray &payload)
{
    request(type, id, bytes(payload));
    settle();
}

void DsiPeer::tellAtOnce(quint32 id, const QByteArray &payload)
{
    notify(id, bytes(payload));
}

void DsiPeer::askAtOnce(quint32 type, quint32 id, const QByteArray &payload)
{
    request(type, id, bytes(payload));
}

QStringList DsiPeer::takeMessages()
{
    settle();
    return std::exchange(m_messages, {});
}

DsiMessage DsiPeer::lastMessage()
{
    settle();
    return m_lastMessage;
}

void DsiPeer::receive(const DsiMessage &message)
{
    m_messages.append(dsiMessage(message.type, message.id, message.payload.toHex()));
    m_lastMessage = message;
}

} // namespace test
