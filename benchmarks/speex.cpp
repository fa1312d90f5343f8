/*
 * Encodes five minutes of a tone as wideband Speex, with SpeexCodec and with the speexenc command.
 * Both work from file to file on the clock. Afterwards the encoded frames are taken out of the Ogg
 * file and have to be the same bytes on both sides, which shows that both have done the same work.
 */
#include "benchmarks/subjects.h"
#include "platform/io/fileroot.h"
#include "services/audio/speexcodec.h"
#include "simulator/audio/tone.h"
#include "simulator/filetree.h"

#include <QFile>

#include <ogg/ogg.h>
#include <speex/speex.h>

namespace bench {
namespace {

constexpr int Rounds = 5;
constexpr sim::Tone Voice{5 * 60 * 1000, 440, 16000};
constexpr int FrameMs = 20;
constexpr int FrameSize = 70; ///< In bytes, for wideband at quality 8.
// 300'000 ms in frames of 20 ms are 15'000 frames, or 1'050'000 bytes at 70 bytes each.
constexpr int Frames = Voice.milliseconds / FrameMs;
constexpr char Input[] = "/dev/shmem/voice.pcm";
constexpr char Output[] = "/dev/shmem/voice.spx";

/// What the Ogg \a file holds behind its headers: the encoded frames, back to back.
QByteArray framesOf(const QByteArray &file)
{
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    // libogg provides the memory, and has to be told afterwards how much of it was filled.
    std::copy(file.begin(), file.end(), ogg_sync_buffer(&sync, file.size()));
    ogg_sync_wrote(&sync, file.size());

    QByteArray frames;
    // Ends when no whole page is left, and also where the data is not a valid page.
    for (ogg_page page; ogg_sync_pageout(&sync, &page) == 1;) {
        // Header pages have position 0. The body still lies in the memory of the sync state, so it
        // is copied before that is cleared.
        if (ogg_page_granulepos(&page) > 0)
            frames.append(reinterpret_cast<const char *>(page.body), int(page.body_len));
    }
    ogg_sync_clear(&sync);
    return frames;
}

void ours(const QString &from, const QString &to)
{
    // The quality and the mode have to match the options in command(), or the frames would differ.
    SpeexCodec::EncoderConfig config;
    config.quality = 8;
    config.mode = &speex_wb_mode;
    require(SpeexCodec::encodeFile(from, to, config), "an encoding");
}

void command(const QString &from, const QString &to)
{
    // We leave the complexity at libspeex's 2; the command would raise it to 3.
    execute("speexenc",
            {"--wideband", "--rate", "16000", "--quality", "8", "--comp", "2", from, to});
}

} // namespace

Result speex()
{
    sim::writeFile(Input, Voice.toPcm());

    // Set by the first encoding, which is our side's warm-up. Later results of both sides are
    // compared with it.
    QByteArray firstFrames;
    const auto encode = [&](auto encoder) {
        const Cost cost = timed([&] { encoder(kiv::rootedPath(Input), kiv::rootedPath(Output)); });

        // The command adds a frame of silence.
        const QByteArray frames = framesOf(sim::readFile(Output)).left(Frames * FrameSize);
        // Each encoding has to write a file of its own and cannot pass with the one before.
        QFile::remove(kiv::rootedPath(Output));
        if (firstFrames.isEmpty())
            firstFrames = frames;
        require(frames.size() == Frames * FrameSize, "five minutes of Speex");
        require(frames == firstFrames, "both sides encode alike, bit for bit");
        return cost;
    };
    return compare(
        Rounds, [&] { return encode(ours); }, [&] { return encode(command); });
}

} // namespace bench
