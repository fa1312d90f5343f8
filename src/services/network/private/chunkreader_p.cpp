/*
 * Decodes chunked transfer coding piece by piece, and keeps its place between pieces in m_state,
 * m_chunkRest and m_line. Chunk data is read while m_chunkRest is above 0; otherwise lines are
 * read, first chunk sizes and, after the size 0, trailer fields.
 */
#include "services/network/private/chunkreader_p.h"

#include "services/network/private/httpsyntax_p.h"

#include <utility>

int ChunkReader::read(const QByteArray &piece, QByteArray *data)
{
    int position = 0;
    while (position < piece.size() && m_state != Ended && m_state != Broken)
        position +=
            m_chunkRest > 0 ? readChunkData(piece, position, data) : readLine(piece, position);
    if (m_state == Ended && position < piece.size())
        m_hasSurplus = true;
    return position;
}

int ChunkReader::readChunkData(const QByteArray &piece, int position, QByteArray *data)
{
    const int taken = int(qMin<qint64>(m_chunkRest, piece.size() - position));
    if (data) {
        // Keeps the CRLF out of the data. Size 5 makes a rest of 7: a piece of 6 bytes yields 5,
        // and the last byte, with a rest of 1, yields none.
        const qint64 size = qBound<qint64>(0, m_chunkRest - kiv::HttpLineEndSize, taken);
        data->append(piece.constData() + position, int(size));
    }
    m_chunkRest -= taken;
    return taken;
}

int ChunkReader::readLine(const QByteArray &piece, int position)
{
    const int lineFeed = piece.indexOf('\n', position);
    const int taken = (lineFeed < 0 ? piece.size() : lineFeed + 1) - position;
    m_line.append(piece.constData() + position, taken);
    // An unfinished line stays in m_line for the next piece. A line feed without a carriage return
    // does not end it.
    if (!m_line.endsWith(kiv::HttpLineEnd))
        return taken;

    const QByteArray line = std::exchange(m_line, {});
    if (m_state == Chunks)
        readChunkSize(line);
    else if (line == kiv::HttpLineEnd)
        m_state = Ended;
    return taken;
}

void ChunkReader::readChunkSize(const QByteArray &line)
{
    // A chunk extension makes the line no number: the backend sends none.
    bool isNumber = false;
    const int size = line.trimmed().toInt(&isNumber, 16);
    if (!isNumber || size < 0)
        m_state = Broken;
    else if (size == 0)
        m_state = Trailer;
    else
        m_chunkRest = qint64(size) + kiv::HttpLineEndSize;
}
