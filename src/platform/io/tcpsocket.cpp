#include "platform/io/tcpsocket.h"

#include <QDeadlineTimer>
#include <QNetworkProxy>

#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

namespace {

constexpr int DeliveryTimeoutMs = 1000;

} // namespace

TcpSocket::TcpSocket(QObject *parent)
    : QSslSocket(parent)
{
    setProxy(QNetworkProxy::NoProxy);
}

bool TcpSocket::bind(const QHostAddress &address, quint16 port, BindMode mode)
{
    // QSslSocket hands its proxy to its inner socket only when it connects, so binding would still
    // go by the environment. Offering it no descriptor makes it create that socket early.
    setSocketDescriptor(-1, UnconnectedState, NotOpen);
    if (auto *inner = findChild<QTcpSocket *>())
        inner->setProxy(proxy());

    if (!QSslSocket::bind(address, port, mode))
        return false;

    const linger resetOnClose{1, 0};
    setsockopt(int(socketDescriptor()), SOL_SOCKET, SO_LINGER, &resetOnClose, sizeof resetOnClose);
    return true;
}

void TcpSocket::disconnectFromHost()
{
    waitForDelivery();
    QSslSocket::disconnectFromHost();
}

bool TcpSocket::hasUndeliveredBytes() const
{
    int unacknowledged = 0;
    ioctl(int(socketDescriptor()), TIOCOUTQ, &unacknowledged);
    return unacknowledged > 0 || bytesToWrite() > 0 || encryptedBytesToWrite() > 0;
}

void TcpSocket::waitForDelivery()
{
    const QDeadlineTimer deadline(DeliveryTimeoutMs);
    while (isOpen() && state() == ConnectedState && hasUndeliveredBytes()
           && !deadline.hasExpired()) {
        if (flush())
            continue;

        // No event tells of an acknowledgement; this pause only ends early if the peer is gone.
        pollfd hangUp{int(socketDescriptor()), 0, 0};
        if (poll(&hangUp, 1, 1) > 0)
            return;
    }
}
