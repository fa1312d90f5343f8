#pragma once

#include "services/export.h"
#include "services/metatype.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QMetaType>

#include <optional>

namespace HttpMethod {
enum Type : int { None = 0, Get = 1, Post = 2 };
}

/// One HTTP/1.1 message: a request if it has a request line, else a response.
///
/// A plain value, usable on any thread. A failure is logged and gives an empty or partial result.
class KIV_SERVICES_EXPORT HttpData
{
public:
    /// Parses as much of a message as \a data holds; the flags of the result tell how far that is.
    /// With \a noFirstLine it begins with the header lines, and with \a ignoreLength a body that
    /// is not chunked is complete at any length.
    static HttpData fromRawData(const QByteArray &data, bool noFirstLine = false,
                                bool ignoreLength = false);

    /// The first line, the headers, the cookies and the blank line. CR, LF and NUL within any of
    /// them are left out, so no value can add a line.
    QByteArray toRawHeader() const;
    /// The header and rawBody. Whoever sets a body also sets its length or its transfer coding.
    QByteArray toRawData() const;

    /// The body, de-chunked and inflated; empty if that fails.
    QByteArray body() const;
    /// The same, for those who must tell a body that cannot be decoded from an empty one.
    std::optional<QByteArray> decodedBody() const;
    /// The data of the chunks of \a message, not inflated; empty unless the last chunk is there.
    static QByteArray unchunkHttpBody(const HttpData &message);

    /// The value of the header \a name, in whatever case it is spelled; empty if there is none.
    QByteArray header(const QByteArray &name) const;
    /// Whether there is a header \a name, in whatever case it is spelled.
    bool hasHeader(const QByteArray &name) const;
    /// Adds the \a entries beside the headers that are there, so a name may then occur twice.
    void addHeaders(const QMap<QByteArray, QByteArray> &entries);

    /// Compares the first lines, the status code, the headers and the raw body, and nothing else.
    bool operator==(const HttpData &other) const;
    bool operator!=(const HttpData &other) const { return !(*this == other); }

    QByteArray requestLine;
    QByteArray statusLine;
    int statusCode = -1;
    QMap<QByteArray, QByteArray> headers; ///< Names keep their case. "Set-Cookie" is not here.
    QByteArray rawBody;                   ///< As on the wire: still chunked and compressed.
    bool headerComplete = false;
    bool bodyComplete = false;
    bool chunked = false;
    HttpMethod::Type method = HttpMethod::None; ///< Of a parsed request.
    QByteArray requestPath;                     ///< Of a parsed request.
    QList<QByteArray> cookies; ///< Received with "Set-Cookie", or to be sent with a request.
};

KIV_DECLARE_METATYPE(HttpData)
