/*
 * Tests SpeexCodec::encodeFile, which turns raw 16-bit samples into Speex packets inside an Ogg
 * file. Rig writes the input, runs the encoder and takes the result apart into pages, so tests can
 * check headers, packet sizes and positions directly. One test has the speexdec program decode the
 * file and compares the sound. The others feed it files it cannot use or a disk without room and
 * look at the result and the log.
 */
#include "platform/io/fileroot.h"
#include "services/audio/speexcodec.h"
#include "simulator/audio/tone.h"
#include "support/fifo.h"
#include "support/fulldisk.h"
#include "support/kivtest.h"
#include "support/waveform.h"

#include <QtEndian>

#include <speex/speex.h>

#include <cstdlib>

using namespace test;

namespace {

// One Ogg page as read back from the output, without its checksum, serial number and sequence
// number, which are not looked at.
struct Page
{
    enum Flag { BeginOfStream = 0x2, EndOfStream = 0x4 };

    int flags;
    qint64 granulePosition;
    QByteArray packetSizes; // No packet here is long enough to take two of them.
    QByteArray body;
};

struct Rig
{
    bool encode(const QByteArray &pcm)
    {
        sim::writeFile("/in.pcm", pcm);
        return encode();
    }
    // Not const because encodeFile takes the configuration by a reference it may write through.
    bool encode() { return SpeexCodec::encodeFile(in, out, config); }

    // Splits the file by the fixed layout of an Ogg page: 27 bytes of header with the flags at 5,
    // the position at 6 and the number of sizes at 26, then the sizes, then a body as long as
    // their sum.
    QVector<Page> pages() const
    {
        QVector<Page> pages;
        QByteArray rest = sim::readFile("/out.spx");
        while (rest.startsWith("OggS")) {
            const QByteArray sizes = rest.mid(27, quint8(rest.at(26)));
            int bodySize = 0;
            // Read as quint8, since a size of 128 or more would be negative as a plain char and
            // spoil the sum.
            for (const quint8 size : sizes)
                bodySize += size;
            pages.append({rest.at(5), qFromLittleEndian<qint64>(rest.constData() + 6), sizes,
                          rest.mid(27 + sizes.size(), bodySize)});
            rest.remove(0, 27 + sizes.size() + bodySize);
        }
        // Bytes left over after the last page make the whole result empty, so stray data fails the
        // checks on the number of pages.
        return rest.isEmpty() ? pages : QVector<Page>();
    }

    sim::FileTree files;
    QString in = kiv::rootedPath("/in.pcm");
    QString out = kiv::rootedPath("/out.spx");
    SpeexCodec::EncoderConfig config{0, 8, &speex_nb_mode};
    LogCapture log;
};

// At 8000 samples a second a millisecond takes 16 bytes, and a narrowband frame of 160 samples
// takes 320 bytes, or 20 ms.
QByteArray narrowbandTone(int milliseconds)
{
    return sim::Tone{milliseconds, 440, 8000}.toPcm();
}

} // namespace

class TestSpeexCodec : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void writesOnlyHeadersForEmptyInput()
    {
        Rig rig;
        QVERIFY(rig.encode(""));

        const QVector<Page> pages = rig.pages();
        // One page for the Speex header and one for the comments, with no audio page after them.
        QCOMPARE(pages.size(), 2);
        QCOMPARE(pages[0].flags, Page::BeginOfStream);
        QCOMPARE(pages[0].body.left(8), "Speex   ");
        // The rate, the mode, the version of its bit stream, and the channels.
        QCOMPARE(pages[0].body.mid(36, 16), bytes("401F0000 00000000 04000000 01000000"));
        QCOMPARE(pages[1].granulePosition, 0);
        // The comment packet starts with the length of the encoder's name, 0x11 = 17, and ends
        // with a count of zero further comments.
        QCOMPARE(pages[1].body, bytes("11000000 'KIV Speex encoder' 00000000"));
    }

    void putsEachFrameInOnePacket_data()
    {
        QTest::addColumn<int>("inputSize");
        QTest::addColumn<int>("quality");
        QTest::addColumn<QByteArray>("packetSizes");

        // A single byte is not even one sample, yet it still makes a complete frame. At quality 8
        // a frame is coded in 0x26 = 38 bytes, at quality 3 in 0x14 = 20.
        QTest::newRow("half a sample") << 1 << 8 << bytes("26");
        QTest::newRow("one frame") << 320 << 8 << bytes("26");
        QTest::newRow("one frame and a half") << 480 << 8 << bytes("26 26");
        QTest::newRow("lower quality") << 960 << 3 << bytes("14 14 14");
    }

    void putsEachFrameInOnePacket()
    {
        QFETCH(int, inputSize);
        QFETCH(int, quality);
        QFETCH(QByteArray, packetSizes);
        Rig rig;
        rig.config.quality = quality;

        // 100 ms are 1600 bytes, enough to cut the longest input, 960 bytes, from.
        QVERIFY(rig.encode(narrowbandTone(100).left(inputSize)));

        QCOMPARE(rig.pages().size(), 3);
        const Page audio = rig.pages().last();
        QCOMPARE(audio.packetSizes, packetSizes);
        // The position counts whole frames, padding included: 480 bytes are 240 samples, but two
        // packets give 320.
        QCOMPARE(audio.granulePosition, 160 * packetSizes.size());
        QCOMPARE(audio.flags, Page::EndOfStream);
    }

    void padsLastFrameWithSilence()
    {
        Rig rig;
        // 30 ms are 480 bytes, or one and a half frames. The 160 zero bytes complete the second
        // frame by hand, as a model for the padding the encoder adds itself.
        QVERIFY(rig.encode(narrowbandTone(30) + QByteArray(160, '\0')));
        const QByteArray padded = rig.pages().value(2).body;

        // The odd byte is half a sample. The packets must equal those of the silent padding, so it
        // has to be dropped and not coded as sound.
        QVERIFY(rig.encode(narrowbandTone(30) + '\x7F'));
        QCOMPARE(rig.pages().value(2).body, padded);
    }

    void playsBackInSpeexdec_data()
    {
        QTest::addColumn<int>("modeId");
        QTest::addColumn<int>("rate");

        QTest::newRow("narrowband") << SPEEX_MODEID_NB << 8000;
        QTest::newRow("wideband") << SPEEX_MODEID_WB << 16000;
    }

    void playsBackInSpeexdec()
    {
        QFETCH(int, modeId);
        QFETCH(int, rate);
        Rig rig;
        rig.config.mode = speex_lib_get_mode(modeId);
        const QByteArray input = sim::Tone{3000, 440, rate}.toPcm();
        QVERIFY(rig.encode(input));
        // More than three pages means that the audio is spread over several pages, unlike in the
        // short tests above.
        QVERIFY(rig.pages().size() > 3);

        // QProcess cannot start a program under qemu-arm.
        const QString command = "speexdec --quiet '%1' '%2'";
        // Both paths go into one call of arg, so a percent sign in the first could not be mistaken
        // for the second placeholder.
        QCOMPARE(std::system(qPrintable(command.arg(rig.out, kiv::rootedPath("/back.raw")))), 0);

        const QByteArray played = sim::readFile("/back.raw");
        // Three seconds are exactly 150 frames in both modes, so no padding adds to the length.
        QCOMPARE(played.size(), input.size());
        // Speex is lossy, so the bar is far lower than the 60 asked of the MP3 decoder.
        QVERIFY(fitTone(played, rate, 440).signalToNoise > 10);
    }

    void refusesWhatItCannotUse()
    {
        // The faults pile up on purpose, and each new one is met earlier than those before it. The
        // null mode is reported although the input is still unreadable, and the missing folder
        // although the mode is still null. Reordering the steps here or in encodeFile would bring
        // up a different warning.
        Rig rig;
        QVERIFY(!rig.encode());
        QVERIFY(rig.log.contains(QtWarningMsg, "Failed to open PCM file for encoding"));

        rig.in = "/proc/self/mem"; // It opens, but its first page cannot be read.
        QVERIFY(!rig.encode());
        QVERIFY(rig.log.contains(QtWarningMsg, "Failed to encode"));

        rig.config.mode = nullptr;
        QVERIFY(!rig.encode());
        QVERIFY(rig.log.contains(QtWarningMsg, "Could not initialize Speex encoder"));

        rig.out = kiv::rootedPath("/no/folder.spx");
        QVERIFY(!rig.encode());
        QVERIFY(rig.log.contains(QtWarningMsg, "Failed to create Speex file"));
    }

    void refusesWhatIsNotAFile_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("warning");

        const QString input = R"(Failed to open PCM file for encoding "%1")";
        QTest::newRow("a FIFO as input") << "/in.pcm"
                                         << "FIFO" << input;
        QTest::newRow("a FIFO as output") << "/out.spx"
                                          << "FIFO"
                                          << R"(Failed to create Speex file "%1")";
        QTest::newRow("a link to an endless device as input") << "/in.pcm"
                                                              << "/dev/zero" << input;
        // With an empty path the device itself becomes the input, and its own name must appear in
        // the warning.
        QTest::newRow("an endless device as input") << ""
                                                    << "/dev/zero" << input;
    }

    void refusesWhatIsNotAFile()
    {
        QFETCH(QString, path);
        QFETCH(QString, what);
        QFETCH(QString, warning);
        Rig rig;
        sim::writeFile("/in.pcm", narrowbandTone(100));
        if (path.isEmpty())
            rig.in = what;

        QCOMPARE(failureToRefuse(path, what, path == "/in.pcm" ? Fifo::Input : Fifo::Output,
                                 "SpeexCodec::encodeFile", [&] { return rig.encode(); }),
                 QString());
        // The warning has to name the path as encodeFile received it, for the output in one row
        // and for the input in the others.
        const QString line = "static bool SpeexCodec::encodeFile(const QString&, const QString&, "
                             "EncoderConfig&) "
                             + warning.arg(path == "/out.spx" ? rig.out : rig.in);
        QVERIFY2(rig.log.containsLine(QtWarningMsg, line), qPrintable(rig.log.text()));
    }

    void failsOnFullDisk()
    {
        Rig rig;
        QVERIFY(rig.encode(narrowbandTone(10000)));

        // The list is built after the successful run, so its second entry is the size of the
        // complete file less one byte. That catches an error which shows only when the last page
        // is written.
        for (const int room : {0, sim::readFile("/out.spx").size() - 1}) {
            const FullDisk disk(room);
            QVERIFY(!rig.encode());
        }
    }
};

KIV_TEST_MAIN(TestSpeexCodec)
#include "tst_speexcodec.moc"
