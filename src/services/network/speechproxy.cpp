#include "services/network/speechproxy.h"

#include "services/network/private/speechproxy_p.h"

SpeechProxy::SpeechProxy()
    : d(std::make_unique<SpeechProxyPrivate>(this))
{
    d->initialize();
}

SpeechProxy::~SpeechProxy() = default;

void SpeechProxy::setListeningAddress(const QString &address)
{
    d->listeningAddress = address;
}

void SpeechProxy::setListeningPort(quint16 port)
{
    d->listeningPort = port;
}

void SpeechProxy::setSpeechUrl(const QString &url)
{
    d->speechUrl = url;
}

void SpeechProxy::setDictationLanguage(Language language)
{
    d->dictationLanguage = language;
}

void SpeechProxy::setLanguage(Language language)
{
    d->language = language;
}

void SpeechProxy::setRequestType(bool isDictation)
{
    d->requestType = isDictation;
}

bool SpeechProxy::isActive() const
{
    return d->isActive();
}

void SpeechProxy::start()
{
    d->start();
}

void SpeechProxy::stop()
{
    d->stop();
}

void SpeechProxy::enable()
{
    d->enable();
}

void SpeechProxy::disable()
{
    d->disable();
}

void SpeechProxy::setThirdPartyActive(bool isActive)
{
    d->thirdParty = isActive;
}

void SpeechProxy::setSessionId(const QByteArray &id)
{
    d->sessionId = id;
}

void SpeechProxy::_q_acceptPendingConnection()
{
    d->_q_acceptPendingConnection();
}

void SpeechProxy::_q_clientReset()
{
    d->_q_clientReset();
}

void SpeechProxy::_q_endpointReset()
{
    d->_q_endpointReset();
}

void SpeechProxy::_q_stateChanged(QAbstractSocket::SocketState state)
{
    d->_q_stateChanged(state);
}

void SpeechProxy::_q_socketError(QAbstractSocket::SocketError error)
{
    d->_q_socketError(error);
}

void SpeechProxy::_q_forwardDataOffboard()
{
    d->_q_forwardDataOffboard();
}

void SpeechProxy::_q_checkBytesWritten(bool ok)
{
    d->_q_checkBytesWritten(ok);
}

void SpeechProxy::_q_forwardDataToClient(const HttpData &reply)
{
    d->_q_forwardDataToClient(reply);
}

void SpeechProxy::_q_checkBackendError(QAbstractSocket::SocketError error)
{
    d->_q_checkBackendError(error);
}

void SpeechProxy::_q_subscribeToOffboardServices()
{
    d->_q_subscribeToOffboardServices();
}

void SpeechProxy::_q_unsubscribeFromOffboardServices()
{
    d->_q_unsubscribeFromOffboardServices();
}

void SpeechProxy::_q_checkAvailableConnection()
{
    d->_q_checkAvailableConnection();
}
