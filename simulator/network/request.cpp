#include "simulator/network/request.h"

namespace sim {
namespace {

/// Where the chunks that begin at \a position end, or -1. Their data is appended to \a body.
int readChunks(const QByteArray &bytes, int position, QByteArray &body)
{
    for (;;) {
        const int lineEnd = bytes.indexOf("\r\n", position);
        if (lineEnd < 0)
            return -1;

        const int size = bytes.mid(position, lineEnd - position).toInt(nullptr, 16);
        if (size <= 0) {
            const int blankLine = bytes.indexOf("\r\n\r\n", lineEnd);
            return blankLine < 0 ? -1 : blankLine + 4;
        }
        if (size > bytes.size() - lineEnd)
            return -1;
        body += bytes.mid(lineEnd + 2, size);
        position = lineEnd + 2 + size + 2;
    }
}

} // namespace

std::optional<Request> Request::peekHead(const QByteArray &bytes)
{
    const int blankLine = bytes.indexOf("\r\n\r\n");
    if (blankLine < 0)
        return std::nullopt;

    Request request;
    request.head = bytes.left(blankLine + 4);
    const QByteArrayList words = bytes.left(bytes.indexOf("\r\n")).split(' ');
    request.method = words.value(0);
    request.target = words.value(1);
    return request;
}

std::optional<Request> Request::takeFrom(QByteArray &bytes)
{
    std::optional<Request> request = peekHead(bytes);
    if (!request)
        return std::nullopt;

    const int start = request->head.size();
    const bool chunked = request->header("Transfer-Encoding") == "chunked";
    const qint64 end = chunked ? readChunks(bytes, start, request->body)
                               : start + qint64(request->header("Content-Length").toUInt());
    if (end < 0 || end > bytes.size())
        return std::nullopt;

    request->rawBody = bytes.mid(start, int(end) - start);
    if (!chunked)
        request->body = request->rawBody;
    bytes.remove(0, int(end));
    return request;
}

QByteArrayList Request::headers(const QByteArray &name) const
{
    const QByteArray prefix = name.toLower() + ':';
    QByteArrayList values;
    for (const QByteArray &line : head.split('\n')) {
        if (line.toLower().startsWith(prefix))
            values.append(line.mid(prefix.size()).trimmed());
    }
    return values;
}

} // namespace sim
