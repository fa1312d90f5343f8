#include "platform/io/inflate.h"

#define ZLIB_CONST
#include <zlib.h>

namespace {

constexpr int DetectGzipOrZlib = 32;
constexpr Bytef GzipMagic = 0x1F;

} // namespace

Inflate::Inflate(QIODevice *device)
    : m_device(device)
    , m_stream(std::make_unique<z_stream>())
    , m_status(inflateInit2(m_stream.get(), MAX_WBITS + DetectGzipOrZlib))
{
}

Inflate::~Inflate()
{
    inflateEnd(m_stream.get());
}

Inflate &Inflate::operator<<(const QByteArray &compressed)
{
    m_stream->next_in = reinterpret_cast<const Bytef *>(compressed.constData());
    m_stream->avail_in = compressed.size();
    do {
        // Gzip data may consist of several members. Other bytes after the end are padding.
        if (m_status == Z_STREAM_END && m_stream->avail_in > 0 && *m_stream->next_in == GzipMagic)
            m_status = inflateReset(m_stream.get());
        if (m_status != Z_OK)
            break;
        inflateBlock();
    } while (m_stream->avail_in > 0 || m_stream->avail_out == 0);
    return *this;
}

bool Inflate::succeeded() const
{
    return m_status == Z_STREAM_END;
}

void Inflate::inflateBlock()
{
    char block[16 * 1024];
    m_stream->next_out = reinterpret_cast<Bytef *>(block);
    m_stream->avail_out = sizeof block;
    m_status = inflate(m_stream.get(), Z_NO_FLUSH);
    if (m_status == Z_BUF_ERROR) // It only waits for more input.
        m_status = Z_OK;

    const qint64 size = sizeof block - m_stream->avail_out;
    m_written += size;
    if (m_written > MaxOutputSize || m_device->write(block, size) != size)
        m_status = Z_ERRNO;
}
