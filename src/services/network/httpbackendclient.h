#pragma once

#include "services/network/backendclient.h"
#include "services/network/httpdata.h"

class HttpBackendClientPrivate;

/// A backend connection that speaks HTTP, one request at a time.
///
/// A reply that never completes is never delivered, so users keep a time-out of their own. One
/// that grows beyond 64 MiB is dropped together with the connection.
class KIV_SERVICES_EXPORT HttpBackendClient : public BackendClient
{
    Q_OBJECT

public:
    HttpBackendClient();
    ~HttpBackendClient() override;

    /// A request for the target \a url with the host, the proxy's headers and the extra headers;
    /// the caller adds a body and its length. Empty without a target or an endpoint.
    HttpData createHttpRequest(HttpMethod::Type method, const QString &url) const;

    /// Both forget what has arrived of an earlier reply. To go on with a request, use write().
    void sendRequest(const HttpData &request);
    void sendRawRequest(const QByteArray &data);

    /// From now on the owner reads what arrives, and replyReceived() is no longer emitted.
    void disableReplyProcessing();

Q_SIGNALS:
    /// The body is as it arrived: decode it with HttpData::body().
    void replyReceived(const HttpData &httpData);

private Q_SLOTS:
    void _q_checkAvailableData();

private:
    const std::unique_ptr<HttpBackendClientPrivate> d;
};
