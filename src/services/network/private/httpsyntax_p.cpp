#include "services/network/private/httpsyntax_p.h"

#include "services/network/httpdata.h"

#include <algorithm>

namespace kiv {
namespace {

bool isSecretHeader(const QByteArray &name)
{
    return isSameHeaderName(name, "Proxy-Authorization") || isSameHeaderName(name, "Cookie")
           || isSameHeaderName(name, "Set-Cookie");
}

} // namespace

bool isSameHeaderName(const QByteArray &one, const QByteArray &other)
{
    return one.size() == other.size() && one.compare(other, Qt::CaseInsensitive) == 0;
}

QByteArray httpLine(QByteArray text)
{
    const auto breaksLine = [](char byte) { return byte == '\r' || byte == '\n' || byte == '\0'; };
    const auto end = std::remove_if(text.begin(), text.end(), breaksLine);
    text.truncate(end - text.begin());
    return text.append(HttpLineEnd);
}

QByteArray httpHeaderLine(const QByteArray &name, const QByteArray &value)
{
    return httpLine(name + ": " + value);
}

QByteArray httpHeaderLines(const QMap<QByteArray, QByteArray> &headers)
{
    QByteArray lines;
    for (auto entry = headers.begin(); entry != headers.end(); ++entry)
        lines += httpHeaderLine(entry.key(), entry.value());
    return lines;
}

QByteArray httpTarget(const QByteArray &target)
{
    constexpr quint8 Delete = 0x7F;
    QByteArray encoded;
    for (const char byte : target) {
        if (quint8(byte) <= ' ' || quint8(byte) == Delete)
            encoded += QByteArray(1, byte).toPercentEncoding();
        else
            encoded += byte;
    }
    return encoded;
}

bool isInterimReply(const HttpData &reply)
{
    return reply.statusCode / 100 == 1;
}

bool leavesConnectionUsable(const HttpData &reply)
{
    return reply.statusCode >= 200 && !reply.header("Connection").toLower().contains("close");
}

QByteArray httpTrace(const QByteArray &serialised)
{
    // The body is looked through as well: an error page may quote the request.
    QByteArray trace;
    for (int start = 0; start < serialised.size();) {
        const int lineFeed = serialised.indexOf('\n', start);
        const QByteArray line = serialised.mid(start, lineFeed < 0 ? -1 : lineFeed + 1 - start);
        const QByteArray name = line.left(qMax(0, line.indexOf(':')));
        trace += isSecretHeader(name.trimmed()) ? httpHeaderLine(name, "<hidden>") : line;
        start += line.size();
    }
    return trace;
}

} // namespace kiv
