/*
 * Converts five minutes of a tone from MP3 to WAV, with AudioCodec and with the mpg123 command.
 * Both go through convert(), which times the conversion from file to file and then checks the
 * length and the sound of the result. The input is written once and shared by all rounds.
 */
#include "benchmarks/subjects.h"
#include "platform/io/fileroot.h"
#include "services/audio/audiocodec.h"
#include "simulator/audio/tone.h"
#include "simulator/filetree.h"
#include "support/waveform.h"

#include <QFile>

namespace bench {
namespace {

constexpr int Rounds = 7;
constexpr int Seconds = 5 * 60;
// The tone's 24000 differs from the 22050 Hz asked of the output, so that both sides have to
// resample.
constexpr sim::Tone Voice{Seconds * 1000, 440, 24000};
constexpr AudioCodec::Waveformat Format;
constexpr char Input[] = "/dev/shmem/voice.mp3";
constexpr char Output[] = "/dev/shmem/voice.wav";

Cost convert(const std::function<void(const QString &from, const QString &to)> &converter)
{
    constexpr int HeaderSize = 44;
    constexpr int OneSecond = Format.byteRate;
    const Cost cost = timed([&] { converter(kiv::rootedPath(Input), kiv::rootedPath(Output)); });

    // Drops the usual header of a WAV file with plain PCM, to leave the samples.
    const QByteArray pcm = sim::readFile(Output).mid(HeaderSize);
    // Without this, a side that wrote nothing could pass with the file of the round before.
    QFile::remove(kiv::rootedPath(Output));
    // 22050 samples of 2 bytes for 300 seconds make 13'230'000 bytes. Resampling may round that by
    // one sample.
    require(qAbs(pcm.size() - Seconds * OneSecond) <= Format.blockAlignment, "five minutes of WAV");
    // The last second is enough to hear whether the conversion has kept the tone to its end.
    const test::ToneFit fit =
        test::fitTone(pcm.right(OneSecond), Format.sampleRate, Voice.frequency);
    require(fit.signalToNoise >= 60, "the tone is 60 dB above the noise");
    return cost;
}

Cost ours()
{
    return convert([](const QString &from, const QString &to) {
        require(AudioCodec::convert(AudioCodec::MP3, from, AudioCodec::PCM, to), "a conversion");
    });
}

Side command(const QStringList &options = {})
{
    return [options] {
        return convert([&](const QString &from, const QString &to) {
            // Starting the process is part of the measured time. The options ask for quiet, mono,
            // 16-bit samples at 22050 Hz and a WAV file.
            execute("mpg123",
                    options + QStringList{"-q", "-m", "-e", "s16", "-r", "22050", "-w", to, from});
        });
    };
}

} // namespace

Result mp3()
{
    sim::writeFile(Input, Voice.toMp3());
    // This comparison fills the table and is held to the target. The one below only supplies the
    // note.
    Result result = compare(Rounds, ours, command());

    // Both resample with libsyn123, but the command takes the finer, slower filter by default.
    const Result alike = compare(Rounds, ours, command({"--resample", "dirty"}));
    result.note = "With our quicker filter in mpg123 too (--resample dirty), a conversion takes "
                  + formatComparison(alike.ours.elapsed, alike.reference.elapsed) + '.';
    return result;
}

} // namespace bench
