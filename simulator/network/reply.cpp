#include "simulator/network/reply.h"

namespace sim {
namespace {

QByteArray head(int code, const QByteArrayList &headers)
{
    return "HTTP/1.1 " + QByteArray::number(code) + (code == 200 ? " OK" : " Refused") + "\r\n"
           + headers.join("\r\n") + "\r\n\r\n";
}

int fromStart(const Reply &reply, int position)
{
    return position < 0 ? reply.bytes.size() + position : position;
}

} // namespace

Reply Reply::ok(const QByteArray &body, const QByteArrayList &headers)
{
    return status(200, body, headers);
}

Reply Reply::status(int code, const QByteArray &body, const QByteArrayList &headers)
{
    const QByteArrayList length{"Content-Length: " + QByteArray::number(body.size())};
    return raw(head(code, length + headers) + body);
}

Reply Reply::chunked(const QByteArray &body, int chunkSize, const QByteArrayList &headers)
{
    QByteArray bytes = head(200, headers + QByteArrayList{"Transfer-Encoding: chunked"});
    for (int position = 0; position < body.size(); position += chunkSize) {
        const QByteArray chunk = body.mid(position, chunkSize);
        bytes += QByteArray::number(chunk.size(), 16) + "\r\n" + chunk + "\r\n";
    }
    return raw(bytes + "0\r\n\r\n");
}

Reply Reply::raw(const QByteArray &bytes)
{
    return {bytes};
}

Reply Reply::splitAt(int position) const
{
    return {bytes, fromStart(*this, position), false, ending};
}

Reply Reply::stalledAt(int position) const
{
    return {bytes, fromStart(*this, position), true, ending};
}

Reply Reply::cutAt(int position) const
{
    return {bytes.left(fromStart(*this, position)), pausePosition, stalls, Close};
}

Reply Reply::resetAt(int position) const
{
    return {bytes.left(fromStart(*this, position)), pausePosition, stalls, Reset};
}

} // namespace sim
