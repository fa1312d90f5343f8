/*
 * Plays a function block for a test: it sends what the test spells out and keeps the library's
 * requests as text. The other senders go through put(), which settles after each message, so the
 * library has dealt with one before the next is sent.
 */
#include "support/mostpeer.h"

#include "support/kivtest.h"

namespace test {

QString mostRequest(quint16 functionId, quint8 opType, const QByteArray &payload)
{
    return QString::asprintf("function %03X, operation %X: %s", functionId, opType,
                             bytes(payload).toHex(' ').constData());
}

QString mostSubscription(quint16 functionId)
{
    const QByteArray id = QByteArray::number(functionId, 16).rightJustified(3, '0');
    // The id fills three digits and the closing zero completes its second byte: for function 0x12
    // the payload is 01 01 00 01 20.
    return mostRequest(0x001, 0x0, "01 0100" + id + '0');
}

void MostPeer::attach(AbstractMostController &controller)
{
    MostServiceManager::instance()->add(&controller);
    settle();
}

void MostPeer::put(quint16 functionId, Most::OpType opType, const QByteArray &payload)
{
    send(functionId, opType, bytes(payload));
    settle();
}

void MostPeer::status(quint16 functionId, const QByteArray &payload)
{
    put(functionId, Most::Status, payload);
}

void MostPeer::putEveryCut(quint16 functionId, Most::OpType opType, const QByteArray &payload)
{
    putEveryCut(functionId, opType, payload, [] { return QString(); });
}

QString MostPeer::putEveryCut(quint16 functionId, Most::OpType opType, const QByteArray &payload,
                              const std::function<QString()> &fault)
{
    const LogCapture quiet;
    const QByteArray whole = bytes(payload);
    for (int size = 0; size < whole.size(); ++size) {
        put(functionId, opType, whole.left(size).toHex());
        // Asked after put() has settled, so a fault found here shows up with the cut just sent;
        // the first one ends the loop, and longer cuts are not tried.
        if (const QString found = fault(); !found.isEmpty())
            return QString("cut to %1 bytes: %2").arg(size).arg(found);
    }
    return {};
}

QStringList MostPeer::takeRequests()
{
    settle();
    return std::exchange(m_requests, {});
}

void MostPeer::receive(const MostMessage &request)
{
    m_requests.append(mostRequest(request.functionId, request.opType, request.payload.toHex()));
}

} // namespace test
