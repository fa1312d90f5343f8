#pragma once

#include "services/network/httpbackendclient.h"
#include "services/network/private/httpbuffer_p.h"

class HttpBackendClientPrivate
{
public:
    explicit HttpBackendClientPrivate(HttpBackendClient *owner);

    // These log under the \a signature of the public operation that they carry out.
    HttpData createHttpRequest(HttpMethod::Type method, const QString &url,
                               const char *signature) const;
    void _q_checkAvailableData(const char *signature);

    HttpBackendClient *const q;
    HttpBuffer replyBuffer;

private:
    void dropConnection();
};
