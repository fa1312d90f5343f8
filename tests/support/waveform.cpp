/*
 * Fits a sine and a cosine of one known frequency to the middle of a recording, which finds the
 * tone whatever its phase.
 */
#include "support/waveform.h"

#include <QtEndian>
#include <QtMath>

namespace test {

// The least-squares fit of a * sin + b * cos.
ToneFit fitTone(const QByteArray &pcm, int sampleRate, double frequency)
{
    const int count = pcm.size() / 2;
    double ss = 0, cc = 0, sc = 0, xs = 0, xc = 0, xx = 0;
    // Of 1000 samples, 250 to 749 are used.
    for (int i = count / 4; i < count - count / 4; ++i) {
        const double x = qFromLittleEndian<qint16>(pcm.constData() + 2 * i) / 32768.0;
        const double s = std::sin(2 * M_PI * frequency * i / sampleRate);
        const double c = std::cos(2 * M_PI * frequency * i / sampleRate);
        ss += s * s;
        cc += c * c;
        sc += s * c;
        xs += x * s;
        xc += x * c;
        xx += x * x;
    }
    // Silence or empty input would give 0 / 0 below.
    if (xx == 0)
        return {};

    const double a = (xs * cc - xc * sc) / (ss * cc - sc * sc);
    const double b = (xc * ss - xs * sc) / (ss * cc - sc * sc);
    // The energy that the fit explains; the rest of xx is noise.
    const double signal = a * xs + b * xc;
    return {std::hypot(a, b), 10 * std::log10(signal / (xx - signal))};
}

} // namespace test
