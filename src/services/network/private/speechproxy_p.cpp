#include "services/network/private/speechproxy_p.h"

#include "platform/io/log.h"
#include "services/network/private/httpsyntax_p.h"
#include "services/servicefactory.h"

#include <QNetworkProxy>
#include <QTcpSocket>
#include <QTimer>

#include <utility>

#include <sys/socket.h>

namespace {

constexpr int FarewellTimeoutMs = 30'000;

/// A chunked reply is delivered at its zero-size line, but the recogniser waits for a blank one.
HttpData withClosingLine(HttpData reply)
{
    if (!reply.chunked)
        return reply;

    ChunkReader chunks;
    chunks.read(reply.rawBody);
    if (!chunks.hasEnded()) {
        reply.rawBody.chop(chunks.openLineSize());
        reply.rawBody += kiv::HttpLineEnd;
    }
    return reply;
}

/// Sends the \a data, ends the connection and deletes the \a socket, all in its own time.
///
/// Closing outright would answer a peer that is still uploading with a reset, and cost it the end
/// of the data. So only our direction is closed, and what still arrives is thrown away.
void sendAndDisconnect(QTcpSocket *socket, const QByteArray &data)
{
    QObject::connect(socket, &QIODevice::readyRead, socket, [socket] { socket->readAll(); });
    QObject::connect(socket, &QIODevice::bytesWritten, socket, [socket] {
        if (socket->bytesToWrite() == 0)
            shutdown(int(socket->socketDescriptor()), SHUT_WR);
    });
    QObject::connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);

    auto *timeout = new QTimer(socket);
    timeout->callOnTimeout(socket, &QObject::deleteLater);
    timeout->start(FarewellTimeoutMs);
    socket->write(data);
}

} // namespace

SpeechProxyPrivate::SpeechProxyPrivate(SpeechProxy *owner)
    : q(owner)
    , link(owner, OffboardServices::SpeechRecognition)
{
}

SpeechProxyPrivate::~SpeechProxyPrivate()
{
    // The backend client outlives the proxy, and must not be left with half a request.
    HttpBackendClient *const backendClient = link.client();
    _q_unsubscribeFromOffboardServices();
    abortClient();
    if (backendClient && awaitingReply())
        backendClient->abort();
    stop();
}

void SpeechProxyPrivate::initialize()
{
    QObject::connect(&server, SIGNAL(newConnection()), q, SLOT(_q_acceptPendingConnection()));
    ServiceFactory::watchForService<OffboardServices>(q, SLOT(_q_subscribeToOffboardServices()));
}

bool SpeechProxyPrivate::isActive() const
{
    return client && client->state() != QAbstractSocket::UnconnectedState;
}

void SpeechProxyPrivate::start()
{
    if (!std::exchange(started, true))
        listen();
}

void SpeechProxyPrivate::stop()
{
    server.close();
    started = false;
}

void SpeechProxyPrivate::enable()
{
    if (enabled || !link.client() || link.client()->endpointAddress().isEmpty())
        return;
    enabled = true;
    listen();
    connectToBackend();
}

void SpeechProxyPrivate::disable()
{
    if (!std::exchange(enabled, false))
        return;
    server.close();
    dropExchange();
}

void SpeechProxyPrivate::listen()
{
    if (listeningAddress.isEmpty() || server.isListening())
        return;

    server.setProxy(QNetworkProxy::NoProxy);
    server.setMaxPendingConnections(1);
    if (!server.listen(QHostAddress(listeningAddress), listeningPort)) {
        kivWarning() << "Failed to listen on" << listeningAddress << listeningPort
                     << server.errorString();
    }
}

void SpeechProxyPrivate::connectToBackend()
{
    if (link.client())
        link.client()->connectToBackend();
    else
        kivWarning() << "HttpBackendClient not initialized.";
}

void SpeechProxyPrivate::_q_subscribeToOffboardServices()
{
    const OffboardServices *services = link.subscribe(SLOT(_q_unsubscribeFromOffboardServices()));
    if (!services)
        return;
    QObject::connect(services, SIGNAL(newConnectionAvailable()), q,
                                      SLOT(_q_checkAvailableConnection()));
    _q_checkAvailableConnection();
}

void SpeechProxyPrivate::_q_unsubscribeFromOffboardServices()
{
    link.unsubscribe();
}

void SpeechProxyPrivate::_q_checkAvailableConnection()
{
    if (link.isConnectionValid() || !link.services())
        return;

    const HttpBackendClient *backendClient = link.acquireClient({
        {SIGNAL(connected()), SLOT(_q_forwardDataOffboard())},
                {SIGNAL(disconnected()), SLOT(_q_clientReset())},
                        {SIGNAL(bytesWritten(bool)), SLOT(_q_checkBytesWritten(bool))},
                                {SIGNAL(replyReceived(HttpData)),
                                        SLOT(_q_forwardDataToClient(HttpData))},
                                        {SIGNAL(error(QAbstractSocket::SocketError)),
                                                SLOT(_q_checkBackendError(QAbstractSocket::SocketError))},
                                                {SIGNAL(stateChanged(QAbstractSocket::SocketState)),
                                                        SLOT(_q_stateChanged(QAbstractSocket::SocketState))},
                                                },
                                                Q_FUNC_INFO);
    if (!backendClient)
        kivDebug() << "Invalid HttpBackendClient";
}

void SpeechProxyPrivate::_q_acceptPendingConnection()
{
    QTcpSocket *const recogniser = server.nextPendingConnection();
    if (!recogniser)
        return;

    // A backend connection that is closing, or that the backend has closed while the proxy holds
    // it open, would end with the new recogniser on it. So it ends before, and a fresh one serves.
    if (link.client() && link.client()->state() == QAbstractSocket::ClosingState)
        link.client()->abort();
    if (client || awaitingReply())
        dropExchange();
    client = recogniser;
    const auto wire = [this](const char *signal, const char *slot) {
        QObject::connect(client, signal, q, slot);
    };
    wire(SIGNAL(disconnected()), SLOT(_q_clientReset()));
    wire(SIGNAL(readyRead()), SLOT(_q_forwardDataOffboard()));
    wire(SIGNAL(stateChanged(QAbstractSocket::SocketState)),
                SLOT(_q_stateChanged(QAbstractSocket::SocketState)));
    wire(SIGNAL(errorOccurred(QAbstractSocket::SocketError)),
                SLOT(_q_socketError(QAbstractSocket::SocketError)));

    if (!link.client())
        kivWarning() << "HttpBackendClient not initialized.";
    else if (link.client()->state() == QAbstractSocket::UnconnectedState)
        link.client()->connectToBackend();
    if (client && client->bytesAvailable() > 0)
        _q_forwardDataOffboard();
}

void SpeechProxyPrivate::_q_forwardDataOffboard()
{
    if (!canForward(Q_FUNC_INFO) || !client)
        return;

    const QByteArray block = client->readAll();
    if (block.isEmpty())
        return;
    if (awaitingReply())
        sendNextPacket(block, Q_FUNC_INFO);
    else
        sendFirstPacket(block, Q_FUNC_INFO);
}

bool SpeechProxyPrivate::canForward(const char *signature) const
{
    if (!link.client())
        kivWarningIn(signature) << "HttpBackendClient not initialized.";
    else if (link.client()->state() != QAbstractSocket::ConnectedState)
        kivWarningIn(signature) << "HttpBackendClient is not connected.";
    else if (speechUrl.isEmpty())
        kivWarningIn(signature) << "Speech Offboard URL not set.";
    else if (languageInForce() <= Language::Unset || languageInForce() >= Language::None)
        kivWarningIn(signature) << "Language not valid.";
    else
        return true;
    return false;
}

void SpeechProxyPrivate::sendFirstPacket(const QByteArray &block, const char *signature)
{
    if (!buffer.append(block)) {
        kivWarningIn(signature) << "Dropping a recogniser whose request is too large.";
        abortClient();
        return;
    }
    const HttpData *const head = buffer.head();
    if (!head || !head->headers.contains("Host"))
        return;

    const HttpData request = backendRequestFor(*head);
    upload.emplace(*head);
    buffer.clear();

    const QByteArray packet = request.toRawData();
    kivDebugIn(signature) << "Sending first packet (" << packet.size() << "bytes )";
    kivDebugIn(signature) << "Offboard header:\n" << kiv::httpTrace(request.toRawHeader());
    link.client()->sendRawRequest(packet);
}

void SpeechProxyPrivate::sendNextPacket(const QByteArray &block, const char *signature)
{
    kivDebugIn(signature) << "Sending next packet (" << block.size() << "bytes )";
    upload->read(block);
    packetTimer.start();
    // Not as a new request, which would discard what has already arrived of the reply.
    link.client()->write(block);
}

HttpData SpeechProxyPrivate::backendRequestFor(const HttpData &request) const
{
    HttpData generated = link.client()->createHttpRequest(request.method, speechUrl);
    if (thirdParty) {
        generated.headers.insert("KeywordReady", "true");
        generated.headers.insert("KeywordSessionId", sessionId);
    }
    generated.headers.insert("Language", convertLanguageIdToIso3(languageInForce()));

    HttpData outgoing = generated;
    for (auto entry = request.headers.begin(); entry != request.headers.end(); ++entry) {
        const QByteArray nameAsSent = kiv::httpLine(entry.key()).trimmed();
        if (!generated.hasHeader(nameAsSent))
            outgoing.headers.insert(entry.key(), entry.value());
    }
    outgoing.rawBody = request.rawBody;
    return outgoing;
}

void SpeechProxyPrivate::_q_forwardDataToClient(const HttpData &reply)
{
    const QByteArray data = withClosingLine(reply).toRawData();
    kivDebug() << "HTTP Response available: \n" << kiv::httpTrace(data);
    kivDebug() << "Elapsed time (ms) since last packet sent:"
               << (packetTimer.isValid() ? packetTimer.elapsed() : 0);
    if (reply.statusCode != 200)
        kivDebug() << "Invalid reply:" << reply.statusLine;

    if (client && kiv::isInterimReply(reply)) {
        client->write(data);
        return;
    }
    if (client)
        sendAndDisconnect(takeClient(), data);
    else
        kivWarning() << "client is Null";

    // After too short an upload the backend would take the next request for the rest of it, and
    // after too long a one its reply to the surplus would reach the next recogniser.
    if (awaitingReply() && !(upload->hasEndedExactly() && kiv::leavesConnectionUsable(reply)))
        _q_endpointReset();
    upload.reset();
}

void SpeechProxyPrivate::_q_clientReset()
{
    kivDebug() << senderSide();
    dropExchange();
}

void SpeechProxyPrivate::_q_endpointReset()
{
    kivDebug() << "Reseting endpoint connection";
    upload.reset();
    if (link.client() && link.client()->state() != QAbstractSocket::UnconnectedState)
        link.client()->abort();
    if (client)
        abortClient();
}

void SpeechProxyPrivate::_q_checkBytesWritten(bool ok)
{
    if (ok)
        return;
    kivWarning() << "Data upload to backend wasn't successful.";
    _q_endpointReset();
}

void SpeechProxyPrivate::dropExchange()
{
    abortClient();
    if (awaitingReply())
        _q_endpointReset();
}

void SpeechProxyPrivate::abortClient()
{
    kivDebug() << "Abort client connection";
    if (!client)
        return;
    QTcpSocket *const socket = takeClient();
    socket->close();
    socket->deleteLater();
}

QTcpSocket *SpeechProxyPrivate::takeClient()
{
    client->disconnect(q);
    buffer.clear();
    return std::exchange(client, nullptr);
}

void SpeechProxyPrivate::_q_stateChanged(QAbstractSocket::SocketState state) const
{
    kivDebug() << senderSide() << state;
}

void SpeechProxyPrivate::_q_socketError(QAbstractSocket::SocketError error) const
{
    kivDebug() << error << (client ? client->errorString() : QString());
}

void SpeechProxyPrivate::_q_checkBackendError(QAbstractSocket::SocketError error) const
{
    kivDebug() << error;
}

const char *SpeechProxyPrivate::senderSide() const
{
    return qobject_cast<BackendClient *>(q->sender()) ? "BACKEND" : "CLIENT";
}
