#pragma once

#include <QByteArray>

namespace test {

/// How much of a sine wave a recording holds.
struct ToneFit
{
    double peak = 0;          ///< As a share of full scale.
    double signalToNoise = 0; ///< In dB. All that is not the sine wave counts as noise.
};

/// Looks for \a frequency in \a pcm, which is little-endian mono samples of 16 bits. The first and
/// last quarter are left out, where a codec swings in and out.
ToneFit fitTone(const QByteArray &pcm, int sampleRate, double frequency);

} // namespace test
