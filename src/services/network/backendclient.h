#pragma once

#include "services/export.h"

#include <QAbstractSocket>
#include <QMap>
#include <QSslCertificate>
#include <QSslError>

#include <memory>

class BackendClientPrivate;
class QSslSocket;

/// One connection to an endpoint of the online backend, always through the vehicle's proxy.
///
/// With SSL it tunnels through the proxy and verifies the endpoint's certificate; users see the
/// connection only once it is encrypted. A failure shows as error() or, when the proxy refuses the
/// tunnel, as disconnected() alone. Use it on its own thread. The signals are also emitted inside
/// the operations that block, and a slot may do anything but delete the client on the spot.
class KIV_SERVICES_EXPORT BackendClient : public QObject
{
    Q_OBJECT

public:
    struct Credentials
    {
        QString user;
        QString password;
    };

    BackendClient();
    ~BackendClient() override;

    /// The local port that the connection leaves from.
    void setOutgoingPort(quint16 port);
    quint16 outgoingPort() const;

    /// The \a address is a numeric one; no name is looked up.
    void setProxyAddress(const QString &address, quint16 port);
    void setProxyCredentials(const QString &user, const QString &password);
    Credentials proxyCredentials() const;

    /// The \a address is the host name that the endpoint's certificate must carry.
    void setEndpointAddress(const QString &address, quint16 port);
    QString endpointAddress() const;
    quint16 endpointPort() const;

    /// Headers for the tunnel request and for every HTTP request.
    void setExtraHeaders(const QMap<QByteArray, QByteArray> &headers);
    const QMap<QByteArray, QByteArray> &extraHeaders() const;

    /// Authorities that are trusted besides those of the system.
    void setCaCertificates(const QList<QSslCertificate> &certificates);
    bool hasCaCertificates() const;

    /// There is no way back.
    void enableSslConnection();
    bool isSslConnection() const;

    /// Starts a new connection, unless one is up or under way.
    void connectToBackend();
    /// Whether the connection is up, after bringing it up again if need be. Blocks for up to
    /// 3.5 seconds. The first connection is not made here but by connectToBackend().
    bool reconnectIfNeeded();
    /// Blocks until the connection is usable, which includes the tunnel and the handshake.
    bool waitForConnected(int msecs);
    bool waitForReadyRead(int msecs);

    bool isConnectionValid() const;
    /// ConnectingState for as long as the tunnel or the handshake is under way. ClosingState once
    /// the backend has closed the connection, even while the proxy still holds the tunnel open;
    /// connecting again then drops it.
    QAbstractSocket::SocketState state() const;
    /// The current connection's socket, for what this interface leaves out, such as the local
    /// address or the peer's certificate. Null before the first connectToBackend(); every new
    /// connection replaces it. The client owns it, and what is written to it directly has no
    /// retries and no answer from bytesWritten().
    QSslSocket *socket() const;

    /// Everything that has arrived.
    QByteArray read();
    /// Answered by bytesWritten(). What the socket does not take is retried ten times.
    void write(const QByteArray &data);
    bool flush();

    /// Drops the connection at once, with whatever is not sent yet.
    void abort();
    /// Delivers what was written and ends the connection. Blocks for up to a second.
    void disconnectFromBackend();

Q_SIGNALS:
    void connected();
    void disconnected();
    void bytesWritten(bool success);
    void dataAvailable();
    void error(QAbstractSocket::SocketError error);
    void stateChanged(QAbstractSocket::SocketState state);

public Q_SLOTS:
    void signalAvailableData();
    void processSocketStateChange(QAbstractSocket::SocketState state);
    void processEncrypted();
    void processSocketError(QAbstractSocket::SocketError error);
    void processSslErrors(const QList<QSslError> &errors);

protected:
    void timerEvent(QTimerEvent *event) override;

private Q_SLOTS:
    void _q_retryWrite();

private:
    const std::unique_ptr<BackendClientPrivate> d;
};
