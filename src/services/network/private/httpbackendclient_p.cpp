#include "services/network/private/httpbackendclient_p.h"

#include "platform/io/log.h"
#include "services/network/private/backendclient_p.h"
#include "services/network/private/httpsyntax_p.h"

namespace {

QByteArray methodWord(HttpMethod::Type method)
{
    if (method == HttpMethod::Get)
        return "GET";
    return method == HttpMethod::Post ? "POST" : "";
}

} // namespace

HttpBackendClientPrivate::HttpBackendClientPrivate(HttpBackendClient *owner)
    : q(owner)
{
}

HttpData HttpBackendClientPrivate::createHttpRequest(HttpMethod::Type method, const QString &url,
                                                     const char *signature) const
{
    HttpData request;
    if (url.isEmpty()) {
        kivWarningIn(signature) << "Invalid url";
        return request;
    }
    QByteArray host = q->endpointAddress().toUtf8();
    if (host.isEmpty()) {
        kivWarningIn(signature) << "No host defined.";
        return request;
    }

    // The proxy takes the host from the header, so the target has none.
    request.requestLine = methodWord(method) + ' ' + kiv::httpTarget(url.toUtf8()) + " HTTP/1.1";
    if (q->endpointPort() != 0)
        host += ':' + QByteArray::number(q->endpointPort());
    request.headers.insert("Host", host);

    // Inside the tunnel the proxy's password would go to the backend.
    const QByteArray authorization = basicAuthorization(q->proxyCredentials());
    if (!q->isSslConnection() && !authorization.isEmpty()) {
        request.headers.insert("Proxy-Authorization", authorization);
        request.headers.insert("Proxy-Connection", "Keep-Alive");
    }
    request.headers.insert(q->extraHeaders());
    return request;
}

void HttpBackendClientPrivate::_q_checkAvailableData(const char *signature)
{
    const QByteArray data = q->read();
    kivDebugIn(signature) << "Reply buffer size:" << replyBuffer.size();
    if (data.isEmpty()) {
        kivWarningIn(signature) << "Connection closed by backend server.";
        dropConnection();
        return;
    }
    if (!replyBuffer.append(data)) {
        kivWarningIn(signature) << "Dropping a reply that is too large.";
        dropConnection();
        return;
    }
    if (replyBuffer.isComplete())
        emit q->replyReceived(replyBuffer.take());
}

void HttpBackendClientPrivate::dropConnection()
{
    replyBuffer.reset();
    q->abort();
}
