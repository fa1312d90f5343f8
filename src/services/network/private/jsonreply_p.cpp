#include "services/network/private/jsonreply_p.h"

#include "platform/io/log.h"
#include "services/network/httpdata.h"

namespace kiv {

QJsonDocument jsonOfReply(const HttpData &reply, bool (QJsonDocument::*isExpected)() const,
                          const char *signature)
{
    const QByteArray body = reply.body();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError) {
        kivWarningIn(signature) << "JSON parsing error:" << error.errorString() << body;
        return {};
    }
    if (!(document.*isExpected)()) {
        kivWarningIn(signature) << "Invalid JSON array received:" << document;
        return {};
    }
    return document;
}

} // namespace kiv
