#pragma once

#include <QByteArray>

/// Walks the chunks of a body that may come in pieces, and looks at each byte at most once.
class ChunkReader
{
public:
    /// Takes the next \a piece of the body. The chunks' data is appended to \a data, if given.
    /// Returns how many bytes of the piece belong to the body; those behind its end do not.
    int read(const QByteArray &piece, QByteArray *data = nullptr);

    /// Whether the line with the size 0 has come. After a bad size line it never does.
    bool hasLastChunk() const { return m_state == Trailer || m_state == Ended; }
    /// Whether the blank line that follows the last chunk and its trailer fields has come too.
    bool hasEnded() const { return m_state == Ended; }
    /// Whether bytes have come behind that.
    bool hasSurplus() const { return m_hasSurplus; }
    /// How many bytes of a line have been read whose end is still to come.
    int openLineSize() const { return m_line.size(); }

private:
    enum State { Chunks, Trailer, Ended, Broken };

    int readChunkData(const QByteArray &piece, int position, QByteArray *data);
    int readLine(const QByteArray &piece, int position);
    void readChunkSize(const QByteArray &line);

    State m_state = Chunks;
    qint64 m_chunkRest = 0; ///< Of the current chunk's data and the CRLF behind it.
    QByteArray m_line;
    bool m_hasSurplus = false;
};
