#pragma once

#include "platform/export.h"

#include <QSslSocket>

/// A socket that connects directly, whatever proxy the environment names, and that can connect
/// again from the same local port as soon as it is closed.
///
/// To free the port at once, a connection always ends with a reset. That would discard what is
/// still on its way, so disconnectFromHost() first waits for the peer to acknowledge it.
class KIV_PLATFORM_EXPORT TcpSocket : public QSslSocket
{
    Q_OBJECT

public:
    explicit TcpSocket(QObject *parent = nullptr);

    bool bind(const QHostAddress &address, quint16 port, BindMode mode);

    /// Blocks for up to a second while written bytes are unacknowledged.
    void disconnectFromHost() override;

private:
    bool hasUndeliveredBytes() const;
    void waitForDelivery();
};
