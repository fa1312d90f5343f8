#pragma once

#include <QJsonDocument>

class HttpData;

namespace kiv {

/// The document in the body of \a reply, if it is JSON and of the kind that \a isExpected tests
/// for. Else a null document, and a warning under the \a signature of the downloader's parse().
QJsonDocument jsonOfReply(const HttpData &reply, bool (QJsonDocument::*isExpected)() const,
                          const char *signature);

} // namespace kiv
