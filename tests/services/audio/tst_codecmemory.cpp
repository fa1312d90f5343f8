/*
 * Checks that the MP3 decoder and the Speex encoder stream their data instead of holding a whole
 * file in memory. Each test runs in a process of its own and compares the peak memory after a
 * short input with the peak after one about twenty times as long.
 */
#include "platform/io/fileroot.h"
#include "services/audio/audiocodec.h"
#include "services/audio/speexcodec.h"
#include "simulator/audio/tone.h"
#include "support/kivtest.h"
#include "support/ownprocess.h"

#include <speex/speex.h>
#include <sys/resource.h>

namespace {

constexpr int InputSize = 3 << 20;
// Well below the 3 MiB of input, so a codec that loads the whole file goes over it.
constexpr long AllowedKibibytes = 1024;

long peakKibibytes()
{
    rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives this in KiB. It is the highest value so far and does not fall when memory is
    // freed.
    return usage.ru_maxrss;
}

/// Runs \a codec on a short file and then on a long one, both made of \a piece.
template<typename Codec>
void verifyFlatMemory(const QByteArray &piece, Codec codec)
{
    QFile input(kiv::rootedPath("/in"));
    const auto runOn = [&](int size) {
        // Appends from where the last call stopped, so the second run extends the short file to
        // the full size. A failed write ends the loop.
        while (input.pos() < size && input.write(piece) > 0) {}
        return input.flush() && codec(input.fileName(), kiv::rootedPath("/out"));
    };
    QVERIFY(input.open(QIODevice::WriteOnly));
    // The short run loads libraries and fills buffers, so these one-time costs are already in the
    // first reading.
    QVERIFY(runOn(InputSize / 20));
    const long before = peakKibibytes();

    QVERIFY(runOn(InputSize));

    const long growth = peakKibibytes() - before;
    QVERIFY2(growth < AllowedKibibytes, qPrintable(test::printed(growth)));
}

} // namespace

// A process keeps its peak, so each codec gets a new one.
class TestCodecMemory : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void mp3DecoderStreams()
    {
        KIV_IN_OWN_PROCESS();
        verifyFlatMemory(sim::Tone{1000}.toMp3(160), [](const QString &in, const QString &out) {
            // At 160 kbit/s a second of MP3 takes 20000 bytes and its samples 44100, a factor of
            // 2.2. Requiring 2 shows that the decoder did not stop early and look frugal for that
            // reason.
            return AudioCodec::convert(AudioCodec::MP3, in, AudioCodec::PCM, out)
                   && QFileInfo(out).size() > 2 * QFileInfo(in).size();
        });
    }

    void speexEncoderStreams()
    {
        KIV_IN_OWN_PROCESS();
        verifyFlatMemory(sim::Tone{1000}.toPcm(), [](const QString &in, const QString &out) {
            SpeexCodec::EncoderConfig config{0, 0, &speex_nb_mode};
            return SpeexCodec::encodeFile(in, out, config);
        });
    }
};

KIV_TEST_MAIN(TestCodecMemory)
#include "tst_codecmemory.moc"
