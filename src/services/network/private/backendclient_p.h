#pragma once

#include "platform/io/tcpsocket.h"
#include "services/network/backendclient.h"

#include <memory>

class QDeadlineTimer;

/// Any call on the socket may reach a user's slot, and that slot may start a new connection. An
/// operation of several steps therefore keeps to the socket that it began with; a replaced socket
/// is silent, and lives until control returns to the event loop.
class BackendClientPrivate
{
    Q_DISABLE_COPY(BackendClientPrivate)

public:
    enum SslState { NoTunnel = 0, TunnelRequested = 1, Handshaking = 2, Encrypted = 3 };
    static constexpr int WriteRetries = 10;
    static constexpr int NoTimer = -1;

    explicit BackendClientPrivate(BackendClient *owner);
    ~BackendClientPrivate();

    void connectToBackend();
    bool reconnectIfNeeded();
    bool waitForConnected(int msecs);
    bool waitForReadyRead(int msecs);
    bool isConnectionValid() const;
    QAbstractSocket::SocketState state() const;
    QByteArray read();
    void write(const QByteArray &data);
    bool flush();
    void abort();
    void disconnectFromBackend();

    void signalAvailableData();
    void processSocketStateChange(QAbstractSocket::SocketState state);
    void processEncrypted();
    void processSocketError(QAbstractSocket::SocketError error);
    void processSslErrors(const QList<QSslError> &errors);
    void _q_retryWrite();

    BackendClient *const q;
    quint16 outgoingPort = 0;
    QString proxyAddress;
    quint16 proxyPort = 0;
    BackendClient::Credentials proxyCredentials;
    QString endpointAddress;
    quint16 endpointPort = 0;
    std::unique_ptr<TcpSocket> socket; ///< Without a parent; see replaceSocket().
    QByteArray pendingData;
    int retriesLeft = WriteRetries;
    int retryTimerId = NoTimer;
    QMap<QByteArray, QByteArray> extraHeaders;
    QList<QSslCertificate> caCertificates;
    bool sslEnabled = false;
    SslState sslState = NoTunnel;
    /// The backend has closed the current socket's connection, which may still stand.
    bool closedByPeer = false;

private:
    void replaceSocket();
    void dropConnectionClosedByPeer();
    void sendSslTunnelRequest();
    void processSslTunnelRequestResponse();
    /// Logs under the \a signature of the tunnel reply that it follows.
    void startHandshake(const char *signature);
    /// Logs under the \a signature of the wait that it is part of.
    bool waitForSslUpgrade(const QDeadlineTimer &deadline, const char *signature);
    void finishWrite(bool success);
    void stopRetrying();
};

/// The value of "Proxy-Authorization"; empty if there is neither a user nor a password.
QByteArray basicAuthorization(const BackendClient::Credentials &credentials);
