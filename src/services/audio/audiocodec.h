#pragma once

#include "services/export.h"

#include <QString>

/// Converts audio files to WAV files of 16 bits, mono, at 22050 Hz, through the media framework.
///
/// The calls block until the file is done, take the same memory for any length, and may run on
/// any thread. A failure may leave a partial output file.
class KIV_SERVICES_EXPORT AudioCodec
{
public:
    enum AudioType : int { PCM = 1, MP3 = 2 };

    /// The format chunk of every WAV file that is written.
    struct Waveformat
    {
        quint16 audioFormat = 1; ///< Uncompressed.
        quint16 channels = 1;
        quint32 sampleRate = 22050;
        quint32 byteRate = 44100;
        quint16 blockAlignment = 2;
        quint16 bitsPerSample = 16;
    };

    AudioCodec() = delete;

    /// Replaces the file at \a outPath. True only if it was written completely. Either path must
    /// name a regular file (or, for the output, nothing yet): a FIFO or a device fails the call at
    /// once, with no message.
    static bool convert(AudioCodec::AudioType inType, const QString &inPath,
                        AudioCodec::AudioType outType, const QString &outPath);

    /// Converts into /dev/shmem, and sets \a wavPath to the MP3 file's name up to its first dot,
    /// plus ".wav", in that folder, where what stood under that name is removed first. Removes the
    /// MP3 file, also when the conversion fails.
    static bool convertMp3ToWav(const QString &mp3Path, QString &wavPath);
};
