#include "services/network/private/httpbodyreader_p.h"

HttpBodyReader::HttpBodyReader(const HttpData &message)
    : m_announcedSize(message.header("Content-Length").toLongLong())
{
    if (message.chunked)
        m_chunks.emplace();
    read(message.rawBody);
}

void HttpBodyReader::read(const QByteArray &piece)
{
    m_size += piece.size();
    if (m_chunks)
        m_chunks->read(piece);
}

bool HttpBodyReader::isComplete() const
{
    return m_chunks ? m_chunks->hasLastChunk() : m_size == m_announcedSize;
}

bool HttpBodyReader::hasEndedExactly() const
{
    return m_chunks ? m_chunks->hasEnded() && !m_chunks->hasSurplus() : isComplete();
}
