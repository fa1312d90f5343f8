#pragma once

#include "platform/export.h"

#include <QIODevice>

#include <memory>

struct z_stream_s;

/// Inflates gzip data or zlib-wrapped deflate data, whichever it is fed, into a device.
class KIV_PLATFORM_EXPORT Inflate
{
public:
    /// Data that inflates to more than this fails, so that a peer cannot exhaust the memory.
    static constexpr qint64 MaxOutputSize = 64 * 1024 * 1024;

    /// The \a device must be open for writing, and outlive the inflater.
    explicit Inflate(QIODevice *device);
    ~Inflate();

    /// Inflates the next piece of the \a compressed data and writes the result at once.
    Inflate &operator<<(const QByteArray &compressed);

    /// Whether the data fed so far is sound and whole, and all of it was written.
    bool succeeded() const;

private:
    void inflateBlock();

    QIODevice *const m_device;
    const std::unique_ptr<z_stream_s> m_stream;
    int m_status;
    qint64 m_written = 0;
};
