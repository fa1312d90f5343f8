/*
 * Keeps one TCP connection to a proxy and, if sslEnabled is set, a CONNECT tunnel to the endpoint
 * with TLS inside it. sslState goes from NoTunnel through TunnelRequested and Handshaking to
 * Encrypted, moved on by slots on the socket's signals; the blocking waits drive these same slots.
 * With TLS, users hear of the connection only once it is encrypted. Bytes that the socket does not
 * take at once wait in pendingData for a timer to retry them.
 */
#include "services/network/private/backendclient_p.h"

#include "platform/io/log.h"
#include "platform/io/tcpsocket.h"
#include "services/network/private/httpsyntax_p.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QHostAddress>

#include <algorithm>
#include <utility>

namespace {

constexpr int ConnectTimeoutMs = 2500;
constexpr int DisconnectTimeoutMs = 1000;
constexpr int RetryIntervalMs = 50;

// At least 1, so that a deadline that has passed still gives the wait a brief try, and no negative
// value gets through, which Qt's waits take as no time limit.
int timeLeft(const QDeadlineTimer &deadline)
{
    return int(qMax<qint64>(1, deadline.remainingTime()));
}

bool waitForDisconnected(TcpSocket *socket, int msecs, const char *signature)
{
    // The wait also says false if the peer was the one to end the connection.
    if (socket->waitForDisconnected(msecs) || socket->state() == QAbstractSocket::UnconnectedState)
        return true;

    kivWarningIn(signature) << "Failed to disconnect.";
    // Ends the connection without further waiting; bytes that are still unsent are lost.
    socket->abort();
    return false;
}

} // namespace

// User "u" with password "p" gives "Basic dTpw", the Base64 form of "u:p". One of the two may be
// empty; the colon is still there.
QByteArray basicAuthorization(const BackendClient::Credentials &credentials)
{
    if (credentials.user.isEmpty() && credentials.password.isEmpty())
        return {};
    return "Basic " + (credentials.user + ':' + credentials.password).toUtf8().toBase64();
}

BackendClientPrivate::BackendClientPrivate(BackendClient *owner)
    : q(owner)
{
}

BackendClientPrivate::~BackendClientPrivate()
{
    if (!socket)
        return;
    // Has to come before abort(), which emits signals: their slots would run on an object that is
    // being destroyed.
    socket->disconnect(q);
    socket->abort();
}

// Starts a connection and returns without waiting for it. One that is up or on its way is left
// alone. Otherwise the socket is replaced first, so after bad settings or a failed bind there is a
// socket, but an unconnected one.
void BackendClientPrivate::connectToBackend()
{
    dropConnectionClosedByPeer();
    if (socket && socket->state() == QAbstractSocket::ClosingState)
        kivWarning() << "Destroying socket in ClosingState!";
    else if (socket && socket->state() != QAbstractSocket::UnconnectedState)
        return;

    replaceSocket();
    // Bytes left over from the old connection must not go out on the new one.
    stopRetrying();
    if (outgoingPort == 0 || proxyAddress.isEmpty() || proxyPort == 0) {
        kivWarning() << "Invalid outgoingPort or proxyAddress or proxyPort" << outgoingPort
                     << proxyAddress << proxyPort;
        return;
    }

    // Has to be reset before connecting, because sendSslTunnelRequest() refuses to work in any
    // other state.
    sslState = NoTunnel;
    kivDebug() << "Connecting to" << proxyAddress << proxyPort;
    TcpSocket *const current = socket.get();
    if (!current->bind(QHostAddress::Any, outgoingPort, QAbstractSocket::ReuseAddressHint)) {
        kivWarning() << "Unable to bind to the port:" << outgoingPort;
        return;
    }
    // bind() emits a state change, and a slot may have aborted this socket in answer. Then it is
    // no longer bound, and must not be connected.
    if (current->state() == QAbstractSocket::BoundState)
        current->connectToHost(QHostAddress(proxyAddress), proxyPort);
}

void BackendClientPrivate::replaceSocket()
{
    if (TcpSocket *const old = socket.release()) {
        // Silenced before the abort() below, so that the end of the old connection is not reported
        // as that of the new one.
        old->disconnect(q);
        // While it is closing it holds the address pair that the new socket needs.
        if (old->state() == QAbstractSocket::ClosingState)
            old->abort();
        // It may be in the middle of emitting. Until the event loop deletes it, the client holds
        // it, so that it cannot outlive the client, nor the library when that is unloaded.
        old->setParent(q);
        old->deleteLater();
    }

    socket = std::make_unique<TcpSocket>();
    closedByPeer = false;
    const auto wire = [this](const char *signal, const char *member) {
        QObject::connect(socket.get(), signal, q, member);
    };
    wire(SIGNAL(disconnected()), SIGNAL(disconnected()));
    wire(SIGNAL(readyRead()), SLOT(signalAvailableData()));
    // The client takes note of an error before its users hear of it, so they see its state.
    wire(SIGNAL(errorOccurred(QAbstractSocket::SocketError)),
                SLOT(processSocketError(QAbstractSocket::SocketError)));
    wire(SIGNAL(errorOccurred(QAbstractSocket::SocketError)),
                SIGNAL(error(QAbstractSocket::SocketError)));
    wire(SIGNAL(stateChanged(QAbstractSocket::SocketState)),
                SLOT(processSocketStateChange(QAbstractSocket::SocketState)));
    wire(SIGNAL(encrypted()), SLOT(processEncrypted()));
    // Errors can only be ignored from inside the handshake.
    QObject::connect(socket.get(), SIGNAL(sslErrors(QList<QSslError>)), q,
                                          SLOT(processSslErrors(QList<QSslError>)),
                                               Qt::DirectConnection);
}

// The backend ends TLS before it closes the connection, and a proxy passes that close on late or
// not at all: a request written in between would never be answered.
void BackendClientPrivate::dropConnectionClosedByPeer()
{
    if (!socket || !closedByPeer || socket->state() == QAbstractSocket::UnconnectedState)
        return;
    kivDebug() << "Dropping the connection that the backend has closed";
    // This leaves the socket unconnected, which lets connectToBackend() go on to replace it.
    socket->abort();
}

// Blocks until the connection can be used or has failed: up to 1000 ms for a close to finish, then
// up to 2500 ms for connecting, tunnel and handshake together, so about 3.5 s at worst. It needs
// the socket of an earlier connectToBackend(); without one it returns false and makes none.
bool BackendClientPrivate::reconnectIfNeeded()
{
    if (!socket)
        return false;
    dropConnectionClosedByPeer();
    if (state() == QAbstractSocket::ClosingState
        && !waitForDisconnected(socket.get(), DisconnectTimeoutMs, Q_FUNC_INFO)) {
        return false;
    }

    if (state() == QAbstractSocket::UnconnectedState)
        connectToBackend();
    else if (state() != QAbstractSocket::HostLookupState
             && state() != QAbstractSocket::ConnectingState)
        return true;

    // A tunnel that is still being set up also gets here, since state() calls it connecting until
    // it is encrypted.
    if (waitForConnected(ConnectTimeoutMs))
        return true;
    kivWarning() << "Failed to connect; state =" << socket->state();
    return false;
}

bool BackendClientPrivate::waitForConnected(int msecs)
{
    // One deadline for all steps: if connecting takes 900 of 2500 ms, 1600 ms are left for the
    // tunnel and the handshake.
    const QDeadlineTimer deadline(qMax(0, msecs));
    if (!socket)
        return false;
    if (socket->state() != QAbstractSocket::ConnectedState
        && !socket->waitForConnected(timeLeft(deadline))) {
        kivDebug() << "Could not connect socket in time";
        return false;
    }
    if (!sslEnabled || socket->isEncrypted())
        return isConnectionValid();

    kivDebug() << "Not yet encrypted! Waiting for SSL upgrade sequence to finish...";
    return waitForSslUpgrade(deadline, Q_FUNC_INFO);
}

// Goes through the steps of the upgrade in order and blocks for each. While the socket waits, it
// emits the signals whose slots move sslState: readyRead() leads to Handshaking, encrypted() to
// Encrypted. Each step therefore tests the state afresh, and is skipped if it has already been
// passed.
bool BackendClientPrivate::waitForSslUpgrade(const QDeadlineTimer &deadline, const char *signature)
{
    QElapsedTimer waited;
    waited.start();
    TcpSocket *const current = socket.get();
    // False for every step once a slot has replaced the socket. The remaining waits are then
    // skipped, and giveUp() aborts the old socket, not its successor.
    const auto isAt = [&](SslState step) { return current == socket.get() && sslState == step; };
    const auto giveUp = [&](const char *reason) {
        kivWarningIn(signature) << reason;
        current->abort();
        return false;
    };

    // Usually the request has gone out when the socket connected. This covers a connection that
    // came up before sslEnabled was set.
    if (isAt(NoTunnel))
        sendSslTunnelRequest();
    if (isAt(TunnelRequested) && current->bytesToWrite() > 0
        && !current->waitForBytesWritten(timeLeft(deadline))) {
        return giveUp("Failed to send tunnel request in time");
    }
    if (isAt(TunnelRequested) && current->bytesAvailable() == 0
        && !current->waitForReadyRead(timeLeft(deadline))) {
        return giveUp("Failed to read tunnel request response in time");
    }
    if (isAt(Handshaking) && !current->isEncrypted()
        && !current->waitForEncrypted(timeLeft(deadline))) {
        return giveUp("Failed to complete SSL handshake in time");
    }
    if (!isAt(Encrypted) || !isConnectionValid())
        return giveUp("Failed to upgrade to SSL in time");

    kivDebugIn(signature) << "Done, waited" << waited.elapsed() << "ms";
    return true;
}

bool BackendClientPrivate::waitForReadyRead(int msecs)
{
    return socket && socket->waitForReadyRead(msecs);
}

// Goes by state(), so it is false during tunnel and handshake although the socket is connected.
// That is why the tunnel request is written to the socket directly and not through write().
bool BackendClientPrivate::isConnectionValid() const
{
    return socket && socket->isValid() && state() == QAbstractSocket::ConnectedState;
}

// The state as users are to see it, which differs from the socket's in two cases. After the peer's
// close, a socket that still says connected counts as closing. With TLS, a connected socket counts
// as connecting until sslState is Encrypted.
QAbstractSocket::SocketState BackendClientPrivate::state() const
{
    if (!socket)
        return QAbstractSocket::UnconnectedState;
    if (closedByPeer && socket->state() == QAbstractSocket::ConnectedState)
        return QAbstractSocket::ClosingState;
    if (!sslEnabled || socket->state() != QAbstractSocket::ConnectedState)
        return socket->state();

    switch (sslState) {
    case NoTunnel:
    case TunnelRequested:
    case Handshaking:
        return QAbstractSocket::ConnectingState;
    case Encrypted:
        return QAbstractSocket::ConnectedState;
    }
    kivWarning() << "Unknown sslState:" << sslState;
    return socket->state();
}

QByteArray BackendClientPrivate::read()
{
    return socket && socket->isOpen() ? socket->read(socket->bytesAvailable()) : QByteArray();
}

// Sends the data, or keeps what the socket does not take. A write made while bytes are pending
// joins them, and one bytesWritten() then answers for both. Empty data, or a client without a
// socket, gets no signal.
void BackendClientPrivate::write(const QByteArray &data)
{
    if (data.isEmpty()) {
        kivWarning() << "Empty data, nothing to write.";
        return;
    }
    if (!socket)
        return;
    if (!isConnectionValid()) {
        kivWarning() << "Failed to write to the socket." << socket->isValid() << socket->state();
        emit q->bytesWritten(false);
        return;
    }

    // Nothing overtakes the bytes that wait for a retry.
    const int taken = pendingData.isEmpty() ? int(qMax<qint64>(0, socket->write(data))) : 0;
    if (taken == data.size()) {
        finishWrite(true);
        return;
    }
    if (retriesLeft == 0) {
        kivWarning() << "Failed to write to the socket. 10 times retries failed";
        finishWrite(false);
        return;
    }

    // If 60 of 100 bytes are taken, 40 stay pending and the count goes back to ten. If nothing is
    // taken at all, the write fails after ten retries 50 ms apart, about half a second.
    pendingData += data.mid(taken);
    if (taken > 0)
        retriesLeft = WriteRetries;
    // The timer repeats until it is killed, so one that is running serves the new bytes too.
    if (retryTimerId == NoTimer)
        retryTimerId = q->startTimer(RetryIntervalMs, Qt::PreciseTimer);
}

void BackendClientPrivate::_q_retryWrite()
{
    // The test of write() itself: a connection that the backend has closed would refuse the
    // retry without ending it.
    if (!isConnectionValid()) {
        kivWarning() << "Failed to write to the socket.";
        finishWrite(false);
        return;
    }
    --retriesLeft;
    // pendingData has to be empty when write() runs, or write() would only append to it and never
    // try the socket.
    write(std::exchange(pendingData, {}));
}

// Clears the retry state before it emits, so that a slot that writes again starts with an empty
// queue and a full count.
void BackendClientPrivate::finishWrite(bool success)
{
    stopRetrying();
    emit q->bytesWritten(success);
}

// Emits nothing: bytes dropped by abort(), a disconnect or a new connection are not reported
// through bytesWritten().
void BackendClientPrivate::stopRetrying()
{
    pendingData.clear();
    retriesLeft = WriteRetries;
    if (retryTimerId != NoTimer)
        q->killTimer(std::exchange(retryTimerId, NoTimer));
}

bool BackendClientPrivate::flush()
{
    return socket && socket->flush();
}

void BackendClientPrivate::abort()
{
    stopRetrying();
    if (socket)
        socket->abort();
}

// Unlike abort(), this lets the socket send what it has buffered, for up to a second, before the
// connection is cut. Bytes in pendingData have not reached the socket and are dropped.
void BackendClientPrivate::disconnectFromBackend()
{
    stopRetrying();
    TcpSocket *const current = socket.get();
    if (!current)
        return;

    const QDeadlineTimer deadline(DisconnectTimeoutMs);
    current->disconnectFromHost();
    if (current->isValid() && current->state() == QAbstractSocket::ClosingState)
        waitForDisconnected(current, timeLeft(deadline), Q_FUNC_INFO);
}

// Sorts incoming bytes by stage, so that the proxy's reply is consumed here and never offered to
// users as data.
void BackendClientPrivate::signalAvailableData()
{
    kivDebug() << sslEnabled << sslState;
    if (!sslEnabled || sslState == Encrypted)
        emit q->dataAvailable();
    else if (sslState == TunnelRequested)
        processSslTunnelRequestResponse();
    else
        kivWarning() << "Unexpected data in SSL state" << sslState;
}

void BackendClientPrivate::processSocketStateChange(QAbstractSocket::SocketState state)
{
    kivDebug() << state;
    // With TLS this only means that the proxy has been reached. processEncrypted() reports the
    // connected state later.
    if (state == QAbstractSocket::ConnectedState && sslEnabled) {
        sendSslTunnelRequest();
        return;
    }

    emit q->stateChanged(state);
    if (state == QAbstractSocket::ConnectedState)
        emit q->connected();
}

void BackendClientPrivate::sendSslTunnelRequest()
{
    if (!socket || sslState != NoTunnel) {
        kivWarning() << "Cannot send tunnel request in this state:" << sslState;
        return;
    }

    kivDebug() << "Establishing tunnel to" << endpointAddress << endpointPort;
    // Host "example" and port 443 give "example:443", used both in the CONNECT line and as the
    // Host header.
    const QByteArray endpoint = endpointAddress.toUtf8() + ':' + QByteArray::number(endpointPort);
    const QByteArray authorization = basicAuthorization(proxyCredentials);
    socket->write(kiv::httpLine("CONNECT " + endpoint + " HTTP/1.1"));
    socket->write(kiv::httpHeaderLine("Host", endpoint));
    if (!authorization.isEmpty())
        socket->write(kiv::httpHeaderLine("Proxy-Authorization", authorization));
    // The proxy may rely on seeing the vehicle's token as well.
    socket->write(kiv::httpHeaderLines(extraHeaders) + kiv::HttpLineEnd);
    // From here on the next bytes are taken for the proxy's reply, and a second request is
    // refused.
    sslState = TunnelRequested;
}

void BackendClientPrivate::processSslTunnelRequestResponse()
{
    if (!socket)
        return;
    if (sslState != TunnelRequested) {
        kivWarning() << "Cannot process tunnel request response in this state";
        return;
    }

    kivDebug() << "Processing tunnel request response";
    // Takes the reply off the socket, so that the handshake does not find it in its own stream.
    const QByteArray response = read();
    if (response.startsWith("HTTP/1.1 200")) {
        startHandshake(Q_FUNC_INFO);
        return;
    }
    kivWarning() << "Failed to establish tunnel, server response:" << kiv::httpTrace(response);
    socket->abort();
}

// The socket was connected to the proxy's address, but the certificate inside the tunnel is the
// endpoint's. The name to verify is therefore set explicitly.
void BackendClientPrivate::startHandshake(const char *signature)
{
    kivDebugIn(signature) << "Starting SSL handshake at"
                          << QDateTime::currentDateTimeUtc().toString();
    // Not fatal: the handshake goes on with the authorities that the socket already has.
    if (caCertificates.isEmpty())
        kivWarningIn(signature) << "CA Certificates are not avialable";

    // Its successor in QSslConfiguration would end the trust in the system's authorities.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    socket->addCaCertificates(caCertificates);
    QT_WARNING_POP
    socket->setPeerVerifyName(endpointAddress);
    sslState = Handshaking;
    socket->startClientEncryption();
}

void BackendClientPrivate::processEncrypted()
{
    kivDebug() << "Connection successfully upgraded to encrypted state";
    // Set before the signals, so that a slot that writes at once finds the connection valid.
    sslState = Encrypted;
    emit q->stateChanged(QAbstractSocket::ConnectedState);
    emit q->connected();
}

void BackendClientPrivate::processSocketError(QAbstractSocket::SocketError error)
{
    // Remembered until the socket is replaced, since the socket itself may go on saying that it is
    // connected.
    if (error == QAbstractSocket::RemoteHostClosedError)
        closedByPeer = true;
    const bool isSslError = error == QAbstractSocket::SslHandshakeFailedError
                            || error == QAbstractSocket::SslInternalError
                            || error == QAbstractSocket::SslInvalidUserDataError;
    if (socket && isSslError)
        kivDebug() << "Socket SSL error:" << error << ", details:" << socket->sslHandshakeErrors();
}

void BackendClientPrivate::processSslErrors(const QList<QSslError> &errors)
{
    kivDebug() << errors;
    if (!socket) {
        kivWarning() << "Socket not available!";
        return;
    }

    // The vehicle's clock may not be set yet.
    const auto isNotYetValid = [](const QSslError &error) {
        return error.error() == QSslError::CertificateNotYetValid;
    };
    // A single error of another kind, such as a host name mismatch, leaves the whole list
    // standing, and the handshake fails. The test for an empty list is needed because all_of() is
    // true for one.
    if (!errors.isEmpty() && std::all_of(errors.begin(), errors.end(), isNotYetValid)) {
        kivDebug() << "Ignoring CertificateNotYetValid error";
        socket->ignoreSslErrors(errors);
    }
}
