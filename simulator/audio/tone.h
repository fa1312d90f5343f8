#pragma once

#include <QByteArray>

namespace sim {

/// A sine wave, which stands in for a voice. The left or only channel peaks at half of full scale
/// and the right one at a quarter, so that a mixdown can be told from either.
struct Tone
{
    int milliseconds = 200;
    double frequency = 440;
    int sampleRate = 24000;
    int channels = 1;

    /// Signed little-endian samples of 16 bits, interleaved, without a header.
    QByteArray toPcm() const;
    /// An MP3 file whose first frame tells the exact length. The rate must be one that MP3 has.
    QByteArray toMp3(int kilobitsPerSecond = 64) const;
};

} // namespace sim
