#pragma once

#include <QByteArray>
#include <QMap>

class HttpData;

namespace kiv {

constexpr char HttpLineEnd[] = "\r\n";
constexpr int HttpLineEndSize = 2;
constexpr char HttpHeaderEnd[] = "\r\n\r\n";
constexpr int HttpHeaderEndSize = 4;

bool isSameHeaderName(const QByteArray &one, const QByteArray &other);

/// \a text as exactly one line: without the CR, LF and NUL that it may hold, and ended by CRLF.
QByteArray httpLine(QByteArray text);
QByteArray httpHeaderLine(const QByteArray &name, const QByteArray &value);
QByteArray httpHeaderLines(const QMap<QByteArray, QByteArray> &headers);

/// \a target with its blanks and control characters percent-encoded, and nothing else.
QByteArray httpTarget(const QByteArray &target);

/// Whether the real reply is still to come, as it is after "100 Continue".
bool isInterimReply(const HttpData &reply);
/// Whether the next request may follow the \a reply on the same connection.
bool leavesConnectionUsable(const HttpData &reply);

/// What may be logged of a \a serialised message or header: all but the values of
/// "Proxy-Authorization", "Cookie" and "Set-Cookie". Every trace of a message goes through here.
QByteArray httpTrace(const QByteArray &serialised);

} // namespace kiv
