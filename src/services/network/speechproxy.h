#pragma once

#include "platform/language/language.h"
#include "services/network/httpdata.h"

#include <QAbstractSocket>

#include <memory>

class SpeechProxyPrivate;

/// Lets the speech recogniser, which speaks plain HTTP to a local port, reach the online backend.
///
/// It serves one recogniser connection at a time, and a new one displaces the old. The request is
/// issued again with the vehicle's token and the language, its body is passed on as it arrives, and
/// the final reply ends the recogniser's connection. The backend connection, which comes from the
/// registered OffboardServices, stays up for the next exchange. If it is lost, the recogniser is
/// disconnected without a reply. Use the proxy on its own thread.
class KIV_SERVICES_EXPORT SpeechProxy : public QObject
{
    Q_OBJECT

public:
    SpeechProxy();
    ~SpeechProxy() override;

    /// For the next time that it starts listening; at first 127.0.0.1, port 2031.
    void setListeningAddress(const QString &address);
    void setListeningPort(quint16 port);

    /// The request target. Nothing is forwarded without it, or without a valid language.
    void setSpeechUrl(const QString &url);
    void setDictationLanguage(Language language);
    void setLanguage(Language language);
    /// Selects which of the two languages is in force.
    void setRequestType(bool isDictation);

    /// Whether a recogniser is being served.
    bool isActive() const;

public Q_SLOTS:
    /// These two only govern listening; a recogniser that is connected stays.
    void start();
    void stop();

    /// Listens and connects to the backend. It does nothing before OffboardServices has a
    /// connection to give, and must be called again then.
    void enable();
    /// Undoes enable(): stops listening and drops the exchange under way.
    void disable();

    /// While a third party voice service is active, requests carry the keyword session's id.
    void setThirdPartyActive(bool isActive);
    void setSessionId(const QByteArray &id);

private Q_SLOTS:
    void _q_acceptPendingConnection();
    void _q_clientReset();
    void _q_endpointReset();
    void _q_stateChanged(QAbstractSocket::SocketState state);
    void _q_socketError(QAbstractSocket::SocketError error);
    void _q_forwardDataOffboard();
    void _q_checkBytesWritten(bool ok);
    void _q_forwardDataToClient(const HttpData &reply);
    void _q_checkBackendError(QAbstractSocket::SocketError error);
    void _q_subscribeToOffboardServices();
    void _q_unsubscribeFromOffboardServices();
    void _q_checkAvailableConnection();

private:
    friend class SpeechProxyPrivate;

    const std::unique_ptr<SpeechProxyPrivate> d;
};
