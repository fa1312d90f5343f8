/*
 * Feeds packets to libogg and writes the pages that it hands back, header before body, to the
 * device.
 */
#include "services/audio/private/oggwriter_p.h"

#include <cstdlib>

OggWriter::OggWriter(QIODevice &device)
    : m_device(device)
    , m_isValid(ogg_stream_init(&m_stream, std::rand()) == 0)
{
}

OggWriter::~OggWriter()
{
    ogg_stream_clear(&m_stream);
}

bool OggWriter::add(const QByteArray &bytes, qint64 granulePosition, Position position)
{
    ogg_packet packet = {};
    // libogg copies the bytes and does not change them, so the cast is harmless.
    packet.packet = reinterpret_cast<uchar *>(const_cast<char *>(bytes.constData()));
    packet.bytes = bytes.size();
    packet.b_o_s = m_packetNumber == 0;
    packet.e_o_s = position == EndOfStream;
    packet.granulepos = granulePosition;
    packet.packetno = m_packetNumber++;
    return ogg_stream_packetin(&m_stream, &packet) == 0 && writePages(ogg_stream_pageout);
}

bool OggWriter::flush()
{
    return writePages(ogg_stream_flush);
}

// ogg_stream_pageout yields only pages that are due; ogg_stream_flush also forces out a partial
// one.
bool OggWriter::writePages(int (*nextPage)(ogg_stream_state *, ogg_page *))
{
    ogg_page page;
    while (nextPage(&m_stream, &page) != 0) {
        if (!write(page.header, page.header_len) || !write(page.body, page.body_len))
            return false;
    }
    return true;
}

bool OggWriter::write(const uchar *bytes, long size)
{
    return m_device.write(reinterpret_cast<const char *>(bytes), size) == size;
}
