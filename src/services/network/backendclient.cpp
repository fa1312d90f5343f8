#include "services/network/backendclient.h"

#include "services/network/private/backendclient_p.h"

#include <QTimerEvent>

BackendClient::BackendClient()
    : d(std::make_unique<BackendClientPrivate>(this))
{
}

BackendClient::~BackendClient() = default;

void BackendClient::setOutgoingPort(quint16 port)
{
    d->outgoingPort = port;
}

quint16 BackendClient::outgoingPort() const
{
    return d->outgoingPort;
}

void BackendClient::setProxyAddress(const QString &address, quint16 port)
{
    d->proxyAddress = address;
    d->proxyPort = port;
}

void BackendClient::setProxyCredentials(const QString &user, const QString &password)
{
    d->proxyCredentials = {user, password};
}

BackendClient::Credentials BackendClient::proxyCredentials() const
{
    return d->proxyCredentials;
}

void BackendClient::setEndpointAddress(const QString &address, quint16 port)
{
    d->endpointAddress = address;
    d->endpointPort = port;
}

QString BackendClient::endpointAddress() const
{
    return d->endpointAddress;
}

quint16 BackendClient::endpointPort() const
{
    return d->endpointPort;
}

void BackendClient::setExtraHeaders(const QMap<QByteArray, QByteArray> &headers)
{
    d->extraHeaders = headers;
}

const QMap<QByteArray, QByteArray> &BackendClient::extraHeaders() const
{
    return d->extraHeaders;
}

void BackendClient::setCaCertificates(const QList<QSslCertificate> &certificates)
{
    d->caCertificates = certificates;
}

bool BackendClient::hasCaCertificates() const
{
    return !d->caCertificates.isEmpty();
}

void BackendClient::enableSslConnection()
{
    d->sslEnabled = true;
}

bool BackendClient::isSslConnection() const
{
    return d->sslEnabled;
}

void BackendClient::connectToBackend()
{
    d->connectToBackend();
}

bool BackendClient::reconnectIfNeeded()
{
    return d->reconnectIfNeeded();
}

bool BackendClient::waitForConnected(int msecs)
{
    return d->waitForConnected(msecs);
}

bool BackendClient::waitForReadyRead(int msecs)
{
    return d->waitForReadyRead(msecs);
}

bool BackendClient::isConnectionValid() const
{
    return d->isConnectionValid();
}

QAbstractSocket::SocketState BackendClient::state() const
{
    return d->state();
}

QSslSocket *BackendClient::socket() const
{
    return d->socket.get();
}

QByteArray BackendClient::read()
{
    return d->read();
}

void BackendClient::write(const QByteArray &data)
{
    d->write(data);
}

bool BackendClient::flush()
{
    return d->flush();
}

void BackendClient::abort()
{
    d->abort();
}

void BackendClient::disconnectFromBackend()
{
    d->disconnectFromBackend();
}

void BackendClient::signalAvailableData()
{
    d->signalAvailableData();
}

void BackendClient::processSocketStateChange(QAbstractSocket::SocketState state)
{
    d->processSocketStateChange(state);
}

void BackendClient::processEncrypted()
{
    d->processEncrypted();
}

void BackendClient::processSocketError(QAbstractSocket::SocketError error)
{
    d->processSocketError(error);
}

void BackendClient::processSslErrors(const QList<QSslError> &errors)
{
    d->processSslErrors(errors);
}

void BackendClient::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == d->retryTimerId)
        _q_retryWrite();
}

void BackendClient::_q_retryWrite()
{
    d->_q_retryWrite();
}
