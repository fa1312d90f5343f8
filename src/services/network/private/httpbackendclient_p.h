#pragma once

#include "services/network/httpbackendclient.h"
#include "services/network/private/httpbuffer_p.h"

class HttpBackendClientPrivate
{
public:
    explicit HttpBackendClientPrivate(HttpBackendClient *owner);

    HttpData createHttpRequest(HttpMethod::Type method, const QString &url) const;
    void _q_checkAvailableData();

    HttpBackendClient *const q;
    HttpBuffer replyBuffer;

private:
    void dropConnection();
};
