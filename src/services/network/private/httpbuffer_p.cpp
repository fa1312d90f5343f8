#include "services/network/private/httpbuffer_p.h"

#include "services/network/private/httpsyntax_p.h"

#include <utility>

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
    if (m_trailer)
        return passOverTrailer(piece);
    if (piece.size() > MaxMessageSize - m_size)
        return false;
    if (!m_message.headerComplete)
        return appendToHeader(piece);

    m_size += piece.size();
    if (m_body) {
        m_message.rawBody += piece;
        m_body->read(piece);
    }
    return true;
}

void HttpBuffer::clear()
{
    std::optional<ChunkReader> trailer = std::move(m_trailer);
    const int trailerSize = m_trailerSize;
    reset();
    m_trailer = std::move(trailer);
    m_trailerSize = trailerSize;
}

bool HttpBuffer::passOverTrailer(const QByteArray &piece)
{
    const int taken = m_trailer->read(piece);
    m_trailerSize += taken;
    if (!m_trailer->hasEnded())
        return m_trailerSize <= MaxHeaderSize;

    m_trailer.reset();
    m_trailerSize = 0;
    return taken == piece.size() || append(piece.mid(taken));
}

bool HttpBuffer::appendToHeader(const QByteArray &piece)
{
    const int searchFrom = qMax(0, m_size - kiv::HttpHeaderEndSize);
    // A chunked message counts as complete before its closing CRLF, which may turn up here.
    m_unparsed += m_unparsed.isEmpty() ? withoutLeadingLineEnds(piece) : piece;
    m_size = m_unparsed.size();

    const int headerEnd = m_unparsed.indexOf(kiv::HttpHeaderEnd, searchFrom);
    if (headerEnd < 0)
        return m_size < MaxHeaderSize;
    if (headerEnd + kiv::HttpHeaderEndSize > MaxHeaderSize)
        return false;

    // With its length ignored, a message that is not chunked is complete unless it is malformed.
    m_message = HttpData::fromRawData(std::exchange(m_unparsed, {}), false, true);
    if (m_message.chunked || m_message.bodyComplete)
        m_body.emplace(m_message);
    return true;
}

bool HttpBuffer::isComplete() const
{
    return m_body && m_body->isComplete();
}

HttpData HttpBuffer::take()
{
    m_message.bodyComplete = isComplete();
    const ChunkReader *chunks = m_body ? m_body->chunks() : nullptr;
    std::optional<ChunkReader> trailer;
    if (chunks && chunks->hasLastChunk() && !chunks->hasEnded())
        trailer = *chunks;

    HttpData message = std::exchange(*this, {}).m_message;
    m_trailer = std::move(trailer);
    m_trailerSize = m_trailer ? m_trailer->openLineSize() : 0;
    return message;
}
