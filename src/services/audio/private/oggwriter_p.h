#pragma once

#include <QIODevice>

#include <ogg/ogg.h>

/// Packs packets into one Ogg stream, and writes each page to the device as soon as it is full.
/// A false result means that the stream is broken for good.
class OggWriter
{
    Q_DISABLE_COPY(OggWriter)

public:
    enum Position { Inside, EndOfStream };

    explicit OggWriter(QIODevice &device);
    ~OggWriter();

    bool isValid() const { return m_isValid; }

    /// The first packet begins the stream.
    bool add(const QByteArray &bytes, qint64 granulePosition, Position position = Inside);
    /// Writes what is left as a page, so that the next packet starts a new one.
    bool flush();

private:
    bool writePages(int (*nextPage)(ogg_stream_state *, ogg_page *));
    bool write(const uchar *bytes, long size);

    QIODevice &m_device;
    ogg_stream_state m_stream = {};
    const bool m_isValid;
    qint64 m_packetNumber = 0;
};
