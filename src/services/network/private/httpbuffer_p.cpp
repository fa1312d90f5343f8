#include "services/network/private/httpbuffer_p.h"

#include "services/network/private/httpsyntax_p.h"

namespace {

constexpr int MaxHeaderSize = 1024 * 1024;
constexpr int MaxMessageSize = 64 * 1024 * 1024;

QByteArray withoutLeadingLineEnds(const QByteArray &bytes)
{
    int start = 0;
    while (start < bytes.size() && (bytes[start] == '\r' || bytes[start] == '\n'))
        ++start;
    return bytes.mid(start);
}

} // namespace

bool HttpBuffer::append(const QByteArray &piece)
{
    if (piece.size() > MaxMessageSize - size())
        return false;
    if (!m_head.headerComplete)
        return appendToHeader(piece);

    m_bytes += piece;
    if (m_body)
        m_body->read(piece);
    return true;
}

bool HttpBuffer::appendToHeader(const QByteArray &piece)
{
    const int searchFrom = qMax(0, size() - kiv::HttpHeaderEndSize);
    // A chunked message counts as complete before its closing CRLF, which may turn up here.
    m_bytes += m_bytes.isEmpty() ? withoutLeadingLineEnds(piece) : piece;

    const int headerEnd = m_bytes.indexOf(kiv::HttpHeaderEnd, searchFrom);
    if (headerEnd < 0)
        return size() < MaxHeaderSize;
    if (headerEnd + kiv::HttpHeaderEndSize > MaxHeaderSize)
        return false;

    // With its length ignored, a message that is not chunked is complete unless it is malformed.
    m_head = HttpData::fromRawData(m_bytes, false, true);
    if (m_head.chunked || m_head.bodyComplete)
        m_body.emplace(m_head);
    m_parsedSize = size();
    return true;
}

bool HttpBuffer::isComplete() const
{
    return m_body && m_body->isComplete();
}

HttpData HttpBuffer::take()
{
    const HttpData message =
        isComplete() && m_parsedSize == size() ? m_head : HttpData::fromRawData(m_bytes);
    clear();
    return message;
}
