#pragma once

#include "services/network/private/httpbuffer_p.h"
#include "services/network/private/offboardlink_p.h"
#include "services/network/speechproxy.h"

#include <QElapsedTimer>
#include <QTcpServer>

class SpeechProxyPrivate
{
public:
    explicit SpeechProxyPrivate(SpeechProxy *owner);
    ~SpeechProxyPrivate();

    void initialize();
    bool isActive() const;
    void start();
    void stop();
    void enable();
    void disable();

    void _q_acceptPendingConnection();
    void _q_clientReset();
    void _q_endpointReset();
    void _q_stateChanged(QAbstractSocket::SocketState state) const;
    void _q_socketError(QAbstractSocket::SocketError error) const;
    void _q_forwardDataOffboard();
    void _q_checkBytesWritten(bool ok);
    void _q_forwardDataToClient(const HttpData &reply);
    void _q_checkBackendError(QAbstractSocket::SocketError error) const;
    void _q_subscribeToOffboardServices();
    void _q_unsubscribeFromOffboardServices();
    void _q_checkAvailableConnection();

    SpeechProxy *const q;
    QString speechUrl;
    QString listeningAddress = "127.0.0.1";
    quint16 listeningPort = 2031;
    OffboardLink link;
    QTcpServer server;
    QTcpSocket *client = nullptr;         ///< The recogniser's connection; a child of the server.
    HttpBuffer buffer;                    ///< The request, until its first packet is sent.
    std::optional<HttpBodyReader> upload; ///< Its body, from then on until the reply.
    bool enabled = false;
    bool started = false;
    Language dictationLanguage = Language::Unset;
    Language language = Language::Unset;
    bool requestType = false;
    QElapsedTimer packetTimer;
    bool thirdParty = false;
    QByteArray sessionId;

private:
    bool awaitingReply() const { return upload.has_value(); }
    Language languageInForce() const { return requestType ? dictationLanguage : language; }
    const char *senderSide() const;

    void listen();
    void connectToBackend();
    // These log under the signature of the forwarding that they are part of.
    bool canForward(const char *signature) const;
    void sendFirstPacket(const QByteArray &block, const char *signature);
    void sendNextPacket(const QByteArray &block, const char *signature);
    HttpData backendRequestFor(const HttpData &request) const;
    QTcpSocket *takeClient();
    void abortClient();
    void dropExchange();
};
