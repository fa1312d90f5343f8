#pragma once

#include "services/export.h"

#include <QString>

struct SpeexMode;

/// Encodes recorded speech as Ogg/Speex, one frame to a packet.
class KIV_SERVICES_EXPORT SpeexCodec
{
public:
    struct EncoderConfig
    {
        qint32 hostData = 0;             ///< The host's own; it is not read here.
        int quality = 8;                 ///< From 0 to 10.
        const SpeexMode *mode = nullptr; ///< Such as &speex_nb_mode; it sets the sample rate.
    };

    SpeexCodec() = delete;

    /// Encodes the file at \a pcmPath, which holds signed little-endian mono samples of 16 bits
    /// and no header. Silence fills the last frame. True only if all of it was encoded and
    /// written; a failure may leave a partial file at \a speexPath. A FIFO or a device at either
    /// path fails the call at once.
    ///
    /// The call blocks, takes the same memory for any length, and may run on any thread.
    static bool encodeFile(const QString &pcmPath, const QString &speexPath,
                           SpeexCodec::EncoderConfig &config);
};
