#pragma once

#include "services/network/httpdata.h"
#include "services/network/private/chunkreader_p.h"

/// Follows the body of a message as it arrives, without keeping it, and tells where it ends.
class HttpBodyReader
{
public:
    /// Begins with the raw body that \a message holds so far.
    explicit HttpBodyReader(const HttpData &message);

    void read(const QByteArray &piece);

    /// Whether the last chunk has come, or exactly as many bytes as were announced.
    bool isComplete() const;
    /// Whether these bytes are the whole body, with its closing line and with nothing behind it.
    bool hasEndedExactly() const;
    /// Where the walk through the chunks stands; null if the body is not chunked.
    const ChunkReader *chunks() const { return m_chunks ? &*m_chunks : nullptr; }

private:
    std::optional<ChunkReader> m_chunks;
    qint64 m_announcedSize;
    qint64 m_size = 0;
};
