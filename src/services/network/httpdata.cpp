#include "services/network/httpdata.h"

#include "platform/io/inflate.h"
#include "platform/io/log.h"
#include "services/network/private/httpbodyreader_p.h"
#include "services/network/private/httpsyntax_p.h"

#include <QBuffer>
#include <QRegularExpression>

namespace {

// Users know the decoding as body() and unchunkHttpBody(), whichever road leads to it, so its lines
// carry their names. Each function checks its own at compile time.
constexpr char BodySignature[] = "QByteArray HttpData::body() const";
#ifdef __clang__
constexpr char UnchunkSignature[] = "static QByteArray HttpData::unchunkHttpBody(const HttpData &)";
#else
constexpr char UnchunkSignature[] = "static QByteArray HttpData::unchunkHttpBody(const HttpData&)";
#endif

constexpr bool isSameText(const char *one, const char *other)
{
    while (*one && *one == *other) {
        ++one;
        ++other;
    }
    return *one == *other;
}

void registerHttpData()
{
    qRegisterMetaType<HttpData>("HttpData");
}
Q_CONSTRUCTOR_FUNCTION(registerHttpData)

auto findHeader(const QMap<QByteArray, QByteArray> &headers, const QByteArray &name)
{
    auto entry = headers.begin();
    while (entry != headers.end() && !kiv::isSameHeaderName(entry.key(), name))
        ++entry;
    return entry;
}

bool announcesChunks(const HttpData &message)
{
    // Coding names are case-insensitive.
    return message.header("Transfer-Encoding").toLower().contains("chunked");
}

bool parseStatusLine(const QByteArray &line, HttpData &message)
{
    static const QRegularExpression pattern(R"(^HTTP/(\d.\d) (\d+) (.*))");
    const QRegularExpressionMatch match = pattern.match(QString::fromLatin1(line));
    if (!match.hasMatch())
        return false;

    message.statusCode = match.capturedRef(2).toInt();
    message.statusLine = line.trimmed();
    return true;
}

bool parseRequestLine(const QByteArray &line, HttpData &message)
{
    static const QRegularExpression pattern(R"(^(POST|GET) (\S*) HTTP/(\d.\d))");
    const QRegularExpressionMatch match = pattern.match(QString::fromLatin1(line));
    if (!match.hasMatch())
        return false;

    message.method = line.startsWith("POST") ? HttpMethod::Post : HttpMethod::Get;
    message.requestPath = match.capturedRef(2).toLatin1();
    message.requestLine = line.trimmed();
    return true;
}

QByteArray requestCookieLine(const QList<QByteArray> &cookies, const char *signature)
{
    QByteArrayList pairs;
    QByteArrayList names;
    for (const QByteArray &cookie : cookies) {
        const QByteArray pair = cookie.split(';').constFirst();
        pairs.append(pair);
        names.append(pair.left(qMax(0, pair.indexOf('='))));
    }

    const QByteArray text = pairs.join("; ");
    if (text.isEmpty())
        return {};
    kivDebugIn(signature) << "Cookie data:" << names.join("; ");
    return kiv::httpHeaderLine("Cookie", text);
}

std::optional<QByteArray> unchunk(const HttpData &message)
{
    if (!announcesChunks(message)) {
        kivWarningIn(UnchunkSignature) << "Not a chunked transfer-encoding.";
        return std::nullopt;
    }

    QByteArray data;
    ChunkReader reader;
    reader.read(message.rawBody, &data);
    if (!reader.hasLastChunk()) {
        kivWarningIn(UnchunkSignature) << "Incomplete body.";
        return std::nullopt;
    }
    return data;
}

std::optional<QByteArray> inflated(const QByteArray &compressed)
{
    QByteArray data;
    QBuffer device(&data);
    device.open(QIODevice::WriteOnly);
    if (!(Inflate(&device) << compressed).succeeded()) {
        kivCriticalIn(BodySignature) << "Failed to uncompress HTTP body";
        return std::nullopt;
    }
    return data;
}

} // namespace

// Outside the anonymous namespace, so that its lines begin with its plain name, as a host's log
// filter expects.
static bool parseHeaders(const QByteArray &block, HttpData &message, bool noFirstLine)
{
    QList<QByteArray> lines = block.split('\n');
    if (!noFirstLine) {
        const QByteArray line = lines.takeFirst();
        if (!parseStatusLine(line, message) && !parseRequestLine(line, message)) {
            kivWarning() << "Failed to parse first line:" << kiv::httpTrace(line);
            return false;
        }
    }

    for (const QByteArray &line : qAsConst(lines)) {
        const int colon = line.indexOf(':');
        if (colon < 0) {
            kivWarning() << "Invalid header:" << line;
            return false;
        }
        const QByteArray name = line.left(colon).trimmed();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (kiv::isSameHeaderName(name, "Set-Cookie"))
            message.cookies.append(value);
        else
            message.headers.insert(name, value);
    }
    return true;
}

HttpData HttpData::fromRawData(const QByteArray &data, bool noFirstLine, bool ignoreLength)
{
    HttpData message;
    const int headerSize = data.indexOf(kiv::HttpHeaderEnd);
    if (headerSize < 0) {
        kivWarning() << "Incomplete header.";
        return message;
    }

    message.headerComplete = true;
    if (!parseHeaders(data.left(headerSize), message, noFirstLine))
        return message;

    message.rawBody = data.mid(headerSize + kiv::HttpHeaderEndSize);
    message.chunked = announcesChunks(message);
    message.bodyComplete =
        (ignoreLength && !message.chunked) || HttpBodyReader(message).isComplete();
    if (!message.bodyComplete)
        kivDebug() << "Incomplete body";
    return message;
}

QByteArray HttpData::toRawHeader() const
{
    const bool isRequest = !requestLine.isEmpty();
    QByteArray raw = kiv::httpLine(isRequest ? requestLine : statusLine);
    raw += kiv::httpHeaderLines(headers);
    if (isRequest) {
        raw += requestCookieLine(cookies, Q_FUNC_INFO);
    } else {
        for (const QByteArray &cookie : cookies)
            raw += kiv::httpHeaderLine("Set-Cookie", cookie);
    }
    return raw + kiv::HttpLineEnd;
}

QByteArray HttpData::toRawData() const
{
    return toRawHeader() + rawBody;
}

QByteArray HttpData::body() const
{
    static_assert(isSameText(Q_FUNC_INFO, BodySignature), "the decoding logs under this name");
    return decodedBody().value_or(QByteArray());
}

std::optional<QByteArray> HttpData::decodedBody() const
{
    const std::optional<QByteArray> data = chunked ? unchunk(*this) : rawBody;
    const QByteArray encoding = header("Content-Encoding");
    if (!data || encoding.isEmpty())
        return data;

    const QByteArray coding = encoding.toLower();
    if (!coding.contains("gzip") && !coding.contains("deflate")) {
        kivCriticalIn(BodySignature) << "Unsupported content encoding:" << encoding;
        return std::nullopt;
    }
    return inflated(*data);
}

QByteArray HttpData::unchunkHttpBody(const HttpData &message)
{
    static_assert(isSameText(Q_FUNC_INFO, UnchunkSignature),
                  "the de-chunking logs under this name");
    return unchunk(message).value_or(QByteArray());
}

QByteArray HttpData::header(const QByteArray &name) const
{
    const auto entry = findHeader(headers, name);
    return entry == headers.end() ? QByteArray() : entry.value();
}

bool HttpData::hasHeader(const QByteArray &name) const
{
    return findHeader(headers, name) != headers.end();
}

void HttpData::addHeaders(const QMap<QByteArray, QByteArray> &entries)
{
    QMultiMap<QByteArray, QByteArray> all(headers);
    for (auto entry = entries.begin(); entry != entries.end(); ++entry)
        all.insert(entry.key(), entry.value());
    headers = all;
}

bool HttpData::operator==(const HttpData &other) const
{
    return requestLine == other.requestLine && statusLine == other.statusLine
           && statusCode == other.statusCode && headers == other.headers
           && rawBody == other.rawBody;
}
