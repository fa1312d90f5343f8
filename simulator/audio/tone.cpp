/*
 * Synthesises a sine wave and renders it as interleaved PCM or, through LAME, as an MP3. Both
 * renderings take their samples from one helper, channel by channel, so they start from the same
 * wave of the same length. Nothing is cached: a call computes the samples anew from the fields of
 * the tone.
 */
#include "simulator/audio/tone.h"

#include <QtEndian>
#include <QtMath>

#include <lame/lame.h>

#include <memory>
#include <vector>

namespace sim {

namespace {

std::vector<qint16> channelOf(const Tone &tone, int channel)
{
    const double peak = channel == 0 ? 0x4000 : 0x2000;
    const double step = 2 * M_PI * tone.frequency / tone.sampleRate;
    // The product is taken in 64 bits before the division. The defaults give 24000 * 200 / 1000 =
    // 4800 samples; a fraction of a sample is dropped.
    std::vector<qint16> samples(qint64(tone.sampleRate) * tone.milliseconds / 1000);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = qint16(qRound(peak * std::sin(step * i)));
    return samples;
}

} // namespace

QByteArray Tone::toPcm() const
{
    QByteArray pcm;
    for (int channel = 0; channel < channels; ++channel) {
        const std::vector<qint16> samples = channelOf(*this, channel);
        // The size covers both channels and is the same in each pass, so the second pass keeps the
        // left samples that are already in place.
        pcm.resize(int(samples.size() * channels * sizeof(qint16)));
        // With two channels, sample 3 of the right one lands at byte (3 * 2 + 1) * 2 = 14.
        for (size_t i = 0; i < samples.size(); ++i)
            qToLittleEndian(samples[i], pcm.data() + (i * channels + channel) * sizeof(qint16));
    }
    return pcm;
}

QByteArray Tone::toMp3(int kilobitsPerSecond) const
{
    const std::unique_ptr<lame_global_flags, decltype(&lame_close)> encoder(lame_init(),
                                                                            lame_close);
    lame_t lame = encoder.get();
    lame_set_in_samplerate(lame, sampleRate);
    lame_set_out_samplerate(lame, sampleRate);
    lame_set_num_channels(lame, channels);
    lame_set_brate(lame, kilobitsPerSecond);
    if (lame_init_params(lame) < 0)
        qFatal("MP3 has no format of %d Hz and %d channels", sampleRate, channels);

    const std::vector<qint16> left = channelOf(*this, 0);
    const std::vector<qint16> right = channels > 1 ? channelOf(*this, 1) : left;
    constexpr int RoomForPadding = 16384;
    // For 4800 samples this is 2 * 4800 + 16384 = 25984 bytes, well above the 1.25 * 4800 + 7200 =
    // 13200 that LAME advises as the worst case.
    QByteArray mp3(2 * int(left.size()) + RoomForPadding, Qt::Uninitialized);
    auto *bytes = reinterpret_cast<uchar *>(mp3.data());

    int size =
        lame_encode_buffer(lame, left.data(), right.data(), int(left.size()), bytes, mp3.size());
    if (size < 0)
        qFatal("Cannot encode a tone: error %d", size);
    // The encoder holds samples back until it can fill a frame, so the end of the tone comes out
    // only here, behind the bytes written so far.
    size += lame_encode_flush(lame, bytes + size, mp3.size() - size);
    lame_get_lametag_frame(lame, bytes, size); // Fills the frame that was left blank for it.
    return mp3.left(size);
}

} // namespace sim
