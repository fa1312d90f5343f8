#include "services/network/httpbackendclient.h"

#include "services/network/private/httpbackendclient_p.h"

HttpBackendClient::HttpBackendClient()
    : d(std::make_unique<HttpBackendClientPrivate>(this))
{
    connect(this, SIGNAL(dataAvailable()), this, SLOT(_q_checkAvailableData()));
    // What a connection before this one left unfinished will not come now.
    connect(this, &BackendClient::connected, this, [this] { d->replyBuffer.reset(); });
}

HttpBackendClient::~HttpBackendClient() = default;

HttpData HttpBackendClient::createHttpRequest(HttpMethod::Type method, const QString &url) const
{
    return d->createHttpRequest(method, url, Q_FUNC_INFO);
}

void HttpBackendClient::sendRequest(const HttpData &request)
{
    sendRawRequest(request.toRawData());
}

void HttpBackendClient::sendRawRequest(const QByteArray &data)
{
    d->replyBuffer.clear();
    write(data);
}

void HttpBackendClient::disableReplyProcessing()
{
    disconnect(this, SIGNAL(dataAvailable()), this, SLOT(_q_checkAvailableData()));
}

void HttpBackendClient::_q_checkAvailableData()
{
    d->_q_checkAvailableData(Q_FUNC_INFO);
}
