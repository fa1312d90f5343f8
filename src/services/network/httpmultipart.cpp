#include "services/network/httpmultipart.h"

#include "platform/io/inflate.h"
#include "platform/io/log.h"
#include "services/network/private/httpsyntax_p.h"

#include <QRegularExpression>

#include <cstring>

using kiv::HttpLineEnd;
using kiv::HttpLineEndSize;

namespace {

constexpr char Dashes[] = "--";

// Each part may be compressed by itself, so the limit on one body does not bound their sum.
constexpr qint64 MaxDecodedSize = Inflate::MaxOutputSize;
// The most that one byte of deflate data can stand for.
constexpr qint64 MaxInflation = 1032;
// A few kilobytes inflate to millions of parts or headers, each of which takes far more memory than
// its bytes. A part without headers counts as one line.
constexpr int MaxHeaderLines = 65536;

class Match
{
public:
    Match(const char *pattern, const QByteArray &line)
        : m_match(QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption
                                                  | QRegularExpression::DotMatchesEverythingOption)
                      .match(QString::fromUtf8(line)))
    {
    }

    explicit operator bool() const { return m_match.hasMatch(); }
    QByteArray operator[](int capture) const { return m_match.captured(capture).toUtf8(); }

private:
    const QRegularExpressionMatch m_match;
};

QByteArray quotedParameter(const char *prefix, const QByteArray &value)
{
    return value.isEmpty() ? QByteArray() : prefix + ('"' + value + '"');
}

// Empty if the message names none.
QByteArray boundaryOf(const HttpData &message, const char *signature)
{
    const auto contentType = message.headers.constFind(HttpHeaderContentType::HeaderName);
    if (contentType == message.headers.constEnd()) {
        kivWarningIn(signature) << "Could not find content-type header";
        return {};
    }
    const Match match(R"(^\s*multipart/form-data;\s+boundary=(.+))", *contentType);
    if (!match) {
        kivWarningIn(signature) << "Invalid content-type header" << *contentType;
        return {};
    }
    const QByteArray boundary = match[1].trimmed();
    if (boundary.isEmpty())
        kivWarningIn(signature) << "Could not extract boundary from multipart content type header";
    return boundary;
}

int findDelimiter(const QByteArray &body, const QByteArray &delimiter, int from,
                  const char *signature)
{
    // Not indexOf(): at worst its time is the product of two sizes that the peer chooses.
    const void *found = memmem(body.constData() + from, body.size() - from, delimiter.constData(),
                               delimiter.size());
    if (found)
        return int(static_cast<const char *>(found) - body.constData());
    kivWarningIn(signature) << "Searching from position" << from << "could not find a boundary";
    return -1;
}

int headerLinesOf(const QByteArray &part)
{
    return 1 + part.left(qMax(0, part.indexOf(kiv::HttpHeaderEnd))).count('\n');
}

/// Adds what it took to decode the part to \a decodedSize.
HttpMultiPart::HttpPart parsePart(const QByteArray &bytes, qint64 &decodedSize)
{
    const HttpData message = HttpData::fromRawData(bytes, true, true);
    HttpMultiPart::HttpPart part;
    for (auto entry = message.headers.begin(); entry != message.headers.end(); ++entry)
        part.headers.values.insert(entry.key().toLower(), entry.value());

    const std::optional<QByteArray> data = message.decodedBody();
    part.data = data.value_or(QByteArray());
    // What fails to inflate may have come a long way before it did.
    decodedSize +=
        data ? data->size() : qMin(MaxInflation * message.rawBody.size(), MaxDecodedSize);
    return part;
}

bool parseParts(const QByteArray &body, const QByteArray &delimiter,
                QList<HttpMultiPart::HttpPart> &parts, const char *signature)
{
    qint64 decodedSize = 0;
    int headerLines = 0;
    int position = findDelimiter(body, delimiter, 0, signature);
    while (position >= 0) {
        const QByteArray ending = body.mid(position + delimiter.size(), HttpLineEndSize);
        if (ending == QByteArray(Dashes))
            return true;
        if (ending != QByteArray(HttpLineEnd)) {
            kivPlainWarning() << "Boundary is not directly followed by CRLF";
            return false;
        }

        const int start = position + delimiter.size() + HttpLineEndSize;
        position = findDelimiter(body, delimiter, start, signature);
        if (position < 0)
            return false;
        const int end = position - HttpLineEndSize;
        if (body.mid(end, HttpLineEndSize) != QByteArray(HttpLineEnd)) {
            kivWarningIn(signature)
                << "Boundary at position" << position << "is not directly prepended by CRLF";
            return false;
        }

        // Two delimiters in a row share their line end, which puts the end before the start.
        const QByteArray bytes = body.mid(start, qMax(0, end - start));
        headerLines += headerLinesOf(bytes);
        if (headerLines > MaxHeaderLines) {
            kivWarningIn(signature)
                << "The parts have more than" << MaxHeaderLines << "header lines";
            return false;
        }
        parts.append(parsePart(bytes, decodedSize));
        if (decodedSize > MaxDecodedSize) {
            kivWarningIn(signature) << "The parts decode to more than" << MaxDecodedSize << "bytes";
            return false;
        }
    }
    return false;
}

} // namespace

// Defined here, not in the header: there they would be "unique" symbols, and with one of those the
// loader never unloads the library.
const char HttpHeaderContentType::HeaderName[] = "Content-Type";
const char HttpHeaderContentDisposition::HeaderName[] = "Content-Disposition";

HttpHeaderContentType::HttpHeaderContentType(const QByteArray &type, const QByteArray &charset)
    : HttpHeader{true}
    , type(type)
    , charset(charset)
{
}

HttpHeaderContentType HttpHeaderContentType::fromLine(const QByteArray &line)
{
    const Match match(R"(\s*([^;]+)(?:;\s*charset=(\S+))?)", line);
    if (!match) {
        kivWarning() << line;
        return {};
    }
    return {match[1], match[2]};
}

QByteArray HttpHeaderContentType::toLine() const
{
    return charset.isEmpty() ? type : type + "; charset=" + charset;
}

bool HttpHeaderContentType::compare(const HttpHeaderContentType &other, bool ignoreEmpty) const
{
    return compareFields_(type, other.type, ignoreEmpty)
           && compareFields_(charset, other.charset, ignoreEmpty);
}

HttpHeaderContentDisposition::HttpHeaderContentDisposition(const QByteArray &type,
                                                           const QByteArray &name,
                                                           const QByteArray &paramName,
                                                           const QByteArray &fileName)
    : HttpHeader{true}
    , type(type)
    , name(name)
    , paramName(paramName)
    , fileName(fileName)
{
}

HttpHeaderContentDisposition HttpHeaderContentDisposition::fromLine(const QByteArray &line)
{
    const Match match(R"re(\s*([^;]+))re"
                      R"re((?:;\s*name="([^"]+)")?)re"
                      R"re((?:\s*;\s*paramName="([^"]+)")?)re"
                      R"re((?:\s*;\s*fileName="([^"]+)")?)re",
                      line);
    if (!match) {
        kivWarning() << "Content-Disposition value does not match expected format:" << line;
        return {};
    }
    return {match[1], match[2], match[3], match[4]};
}

QByteArray HttpHeaderContentDisposition::toLine() const
{
    return type + quotedParameter("; name=", name) + quotedParameter("; paramName=", paramName)
           + quotedParameter("; fileName=", fileName);
}

bool HttpHeaderContentDisposition::compare(const HttpHeaderContentDisposition &other,
                                           bool ignoreEmpty) const
{
    return compareFields_(type, other.type, ignoreEmpty)
           && compareFields_(name, other.name, ignoreEmpty)
           && compareFields_(paramName, other.paramName, ignoreEmpty)
           && compareFields_(fileName, other.fileName, ignoreEmpty);
}

QByteArray HttpMultiPart::HttpHeaders::toRawData() const
{
    return kiv::httpHeaderLines(values) + HttpLineEnd;
}

std::optional<QByteArray> HttpMultiPart::HttpHeaders::find(const QByteArray &name,
                                                           const char *signature) const
{
    const auto entry = values.constFind(name.toLower());
    if (entry == values.constEnd()) {
        kivWarningIn(signature) << "Could not find header" << name;
        return std::nullopt;
    }
    return *entry;
}

std::pair<bool, HttpMultiPart> HttpMultiPart::fromData(const HttpData &message)
{
    HttpMultiPart result;
    result.boundaryText = boundaryOf(message, Q_FUNC_INFO);
    if (result.boundaryText.isEmpty()
        || !parseParts(message.body(), Dashes + result.boundaryText, result.parts, Q_FUNC_INFO))
        return {false, HttpMultiPart()};
    return {true, result};
}

QList<HttpMultiPart::HttpPart> HttpMultiPart::getParts(const QByteArray &name) const
{
    QList<HttpPart> found;
    for (const HttpPart &part : parts) {
        const auto disposition = part.headers.get<HttpHeaderContentDisposition>();
        if (disposition.valid && disposition.name == name)
            found.append(part);
    }
    return found;
}

void HttpMultiPart::clear()
{
    parts.clear();
    headers.values.clear();
}

QByteArray HttpMultiPart::boundary() const
{
    return Dashes + boundaryText + HttpLineEnd;
}

QByteArray HttpMultiPart::endOfBoundary() const
{
    return Dashes + boundaryText + Dashes + HttpLineEnd;
}

QByteArray HttpMultiPart::contentBoundary() const
{
    return "boundary=" + boundaryText;
}

QByteArray HttpMultiPart::contentDispositionHeader(const QByteArray &name,
                                                   const QByteArray &paramName) const
{
    // The backend expects the second parameter without a space in front.
    return "form-data; name=\"" + name + '"' + quotedParameter(";paramName=", paramName);
}

HttpMultiPart::HttpHeaders HttpMultiPart::contentPartHeader(const QByteArray &name,
                                                            const QByteArray &paramName) const
{
    return {{{HttpHeaderContentDisposition::HeaderName, contentDispositionHeader(name, paramName)},
             {HttpHeaderContentType::HeaderName, "application/json; charset=utf-8"}}};
}

QByteArray HttpMultiPart::headerToRawData() const
{
    return headers.toRawData();
}

QByteArray HttpMultiPart::sizeBlock(int size) const
{
    return size < 0 ? QByteArray() : QByteArray::number(size, 16) + HttpLineEnd + HttpLineEnd;
}

// The blank line behind the size is not counted, and the last line end is. A receiver takes the
// first as the start of the chunk's data and the second as its end, so the two cancel out.
QByteArray HttpMultiPart::partsToRawData() const
{
    QByteArray raw;
    for (const HttpPart &part : parts)
        raw += boundary() + part.headers.toRawData() + part.data + HttpLineEnd;
    raw += endOfBoundary() + HttpLineEnd;
    return sizeBlock(raw.size()) + raw;
}
