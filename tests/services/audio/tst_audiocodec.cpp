/*
 * Tests the conversion of MP3 into a WAV file of 16-bit mono samples at 22050 Hz, both through
 * AudioCodec::convert and through convertMp3ToWav, which also chooses the output path and consumes
 * the MP3. Rig holds the file tree, the two paths and the captured log for one test. The quality
 * tests synthesize a tone, convert it and fit a sine of known frequency to the samples that come
 * out. The failure tests change one thing, such as a path, a type or the room on the disk, and
 * check that the conversion returns false and what it logs.
 */
#include "platform/io/fileroot.h"
#include "services/audio/audiocodec.h"
#include "simulator/audio/tone.h"
#include "support/deadline.h"
#include "support/fifo.h"
#include "support/fulldisk.h"
#include "support/kivtest.h"
#include "support/waveform.h"

#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>

using namespace test;

namespace {

// The order of the members matters: files is constructed before the paths are built and destroyed
// last, and log stops capturing before anything else goes away.
struct Rig
{
    // Writes to /in.mp3 whatever the field in holds, so a test that points in elsewhere must call
    // convert() without an argument to have that path read.
    bool convert(const QByteArray &mp3) const
    {
        sim::writeFile("/in.mp3", mp3);
        return convert();
    }
    // Works on whatever is on disk already, which lets a test repeat a conversion under worse
    // conditions or run one with no input at all.
    bool convert() const { return AudioCodec::convert(AudioCodec::MP3, in, AudioCodec::PCM, out); }
    QByteArray wav() const { return sim::readFile("/out.wav"); }
    // Skips the 44 bytes of header that waveHeader() spells out, so only samples remain.
    QByteArray pcm() const { return wav().mid(44); }

    sim::FileTree files;
    QString in = kiv::rootedPath("/in.mp3");
    QString out = kiv::rootedPath("/out.wav");
    LogCapture log;
};

// Both sizes are given as hex in little-endian order. The fixed part describes PCM with one
// channel: 22560000 is 0x5622, or 22050 samples a second, 44AC0000 is 44100 bytes a second, and
// 1000 is 16 bits a sample.
QByteArray waveHeader(const QByteArray &riffSize, const QByteArray &dataSize)
{
    return bytes("'RIFF'" + riffSize
                 + "'WAVE' 'fmt ' 10000000 0100 0100 22560000 44AC0000 0200 1000 'data'"
                 + dataSize);
}

} // namespace

class TestAudioCodec : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void writesWaveFile()
    {
        const Rig rig;
        QVERIFY(rig.convert(sim::Tone{200, 440, 22050}.toMp3()));
        // 200 ms at 22050 Hz are 4410 samples, or 8820 (0x2274) bytes. The RIFF size counts the 36
        // header bytes that follow it as well, which gives 8856 (0x2298).
        QCOMPARE(rig.wav().left(44), waveHeader("98220000", "74220000"));
        QCOMPARE(rig.pcm().size(), 0x2274);

        // Empty input counts as success and yields a bare header: a data size of 0 and a RIFF size
        // of 36 (0x24). It also shows that the longer file of the first conversion is replaced,
        // not overwritten in part.
        QVERIFY(rig.convert(""));
        QCOMPARE(rig.wav(), waveHeader("24000000", "00000000"));
    }

    void keepsPitchAndLength_data()
    {
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("channels");

        for (const int rate : {16000, 22050, 24000, 44100, 48000}) {
            QTest::addRow("%d Hz mono", rate) << rate << 1;
            QTest::addRow("%d Hz stereo", rate) << rate << 2;
        }
    }

    void keepsPitchAndLength()
    {
        QFETCH(int, rate);
        QFETCH(int, channels);
        const Rig rig;

        // MPEG audio Layer III allows up to 320 kbit/s at 32 kHz and above but only 160 at 24 kHz
        // and below, so the bit rate has to follow the sample rate.
        QVERIFY(rig.convert(sim::Tone{600, 1000, rate, channels}.toMp3(rate > 24000 ? 320 : 160)));

        // 600 ms make 13230 samples at the output rate, whatever the input rate was. One sample of
        // rounding is accepted, so padding added by the MP3 coding must not show up in the length.
        QVERIFY(qAbs(rig.pcm().size() / 2 - 13230) <= 1);
        const ToneFit fit = fitTone(rig.pcm(), 22050, 1000);
        QVERIFY2(fit.signalToNoise >= 60, qPrintable(printed(fit.signalToNoise)));
        // Output has one channel in either case. The expected peak differs, 0.5 for mono and 0.375
        // for stereo, so a change in how channels are mixed down fails here even if pitch and
        // length stay right.
        QVERIFY2(qAbs(fit.peak - (channels == 1 ? 0.5 : 0.375)) < 0.03,
                 qPrintable(printed(fit.peak)));
    }

    void filtersWhatTheRateCannotHold()
    {
        const Rig rig;
        QVERIFY(rig.convert(sim::Tone{600, 14000, 48000}.toMp3(320)));
        // 22050 Hz can hold tones up to 11025 Hz. Without a low-pass filter before resampling, the
        // 14000 Hz tone would fold back to 22050 - 14000 = 8050 Hz, so that is where the test
        // looks for it.
        QVERIFY(fitTone(rig.pcm(), 22050, 22050 - 14000).peak < 0.0005);
    }

    void followsChangeOfFormat()
    {
        const Rig rig;
        // Two streams joined end to end switch from 48000 Hz stereo to 16000 Hz mono in mid-file.
        // A resampler that kept the first format would play the second tone at the wrong pitch.
        QVERIFY(rig.convert(sim::Tone{300, 440, 48000, 2}.toMp3()
                            + sim::Tone{900, 1000, 16000}.toMp3(160)));
        // The last 22050 bytes are 11025 samples, or half a second, which lies well inside the 900
        // ms of the second tone and clear of the switch.
        QVERIFY(fitTone(rig.pcm().right(22050), 22050, 1000).signalToNoise >= 60);
    }

    void skipsTags()
    {
        const Rig rig;
        const QByteArray mp3 = sim::Tone().toMp3();
        QVERIFY(rig.convert(mp3));
        const QByteArray untagged = rig.wav();

        // An ID3v2 size has 7 bits to a byte, so 00004000 means 0x40 * 128 = 8192, the number of
        // zero bytes that follow. The ID3v1 tag at the end is 128 bytes: "TAG" and 125 more.
        QVERIFY(rig.convert(bytes("'ID3' 0300 00 00004000") + QByteArray(8192, '\0') + mp3 + "TAG"
                            + QByteArray(125, ' ')));
        QCOMPARE(rig.wav(), untagged);
    }

    void refusesInputWithoutFrames_data()
    {
        QTest::addColumn<QByteArray>("input");

        // The seed is fixed so that each run sees the same noise. Random bytes can contain
        // something like a frame header by chance, and a changing seed could make the row fail now
        // and then.
        QRandomGenerator random(1);
        QByteArray noise(100000, Qt::Uninitialized);
        std::generate(noise.begin(), noise.end(), [&random] { return char(random()); });

        QTest::newRow("one byte") << QByteArray("x");
        QTest::newRow("error page") << QByteArray("<html>Service unavailable</html>");
        // A valid start that breaks off early: the frame header is there, but the frame is not
        // complete.
        QTest::newRow("half a frame") << sim::Tone().toMp3().left(100);
        QTest::newRow("noise") << noise;
    }

    void refusesInputWithoutFrames()
    {
        QFETCH(QByteArray, input);
        QVERIFY(!Rig().convert(input));
    }

    void refusesUnusableFiles()
    {
        Rig rig;
        // Nothing has been written to /in.mp3 yet. The missing input has to be noticed before the
        // output is created, or an empty /out.wav would be left behind.
        QVERIFY(!rig.convert());
        QVERIFY(!sim::fileExists("/out.wav"));

        // The folder /no does not exist, so the output cannot be created. The good path is kept to
        // be put back for the read error below, which needs an output that opens.
        const QString out = std::exchange(rig.out, kiv::rootedPath("/no/folder.wav"));
        QVERIFY(!rig.convert(sim::Tone().toMp3()));
        // Neither a missing input nor an output that cannot be created is logged by convert; the
        // return value alone reports them.
        QCOMPARE(rig.log.text(), "");

        rig.out = out;
        rig.in = "/proc/self/mem"; // It opens, but its first page cannot be read.
        QVERIFY(!rig.convert());
        QVERIFY(rig.log.contains(QtWarningMsg, "Unable to read"));
    }

    void refusesWhatIsNotAFile_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("what");

        QTest::newRow("a FIFO as input") << "/in.mp3"
                                         << "FIFO";
        QTest::newRow("a FIFO as output") << "/out.wav"
                                          << "FIFO";
        QTest::newRow("a link to an endless device as input") << "/in.mp3"
                                                              << "/dev/zero";
        // An empty path tells the test to hand the device to convert directly instead of through a
        // link in the file tree.
        QTest::newRow("an endless device as input") << ""
                                                    << "/dev/zero";
    }

    void refusesWhatIsNotAFile()
    {
        QFETCH(QString, path);
        QFETCH(QString, what);
        Rig rig;
        // A proper MP3 is in place first, so in the output row the FIFO is the only reason to
        // refuse.
        sim::writeFile("/in.mp3", sim::Tone().toMp3());
        if (path.isEmpty())
            rig.in = what;

        // An empty string means that the conversion was refused as it should be; otherwise the
        // text says what went wrong.
        QCOMPARE(failureToRefuse(path, what, path == "/in.mp3" ? Fifo::Input : Fifo::Output,
                                 "AudioCodec::convert", [&] { return rig.convert(); }),
                 QString());
        // The refusal is silent, as it is for a missing file.
        QCOMPARE(rig.log.text(), "");
    }

    void refusesOtherTypes()
    {
        const Rig rig;
        sim::writeFile("/in.mp3", sim::Tone().toMp3());

        QVERIFY(!AudioCodec::convert(AudioCodec::AudioType(0), rig.in, AudioCodec::PCM, rig.out));
        QVERIFY(!AudioCodec::convert(AudioCodec::MP3, rig.in, AudioCodec::AudioType(3), rig.out));
        // Both calls above are counted, so a bad input type and a bad output type each cause their
        // own warning.
        QCOMPARE(rig.log.count(QtWarningMsg, "Unsupported audio format"), 2);

        // MP3 is a known type, so this passes the check for unsupported formats and fails later,
        // when a codec from MP3 to MP3 is set up.
        QVERIFY(!AudioCodec::convert(AudioCodec::MP3, rig.in, AudioCodec::MP3, rig.out));
        QVERIFY(rig.log.contains(QtWarningMsg, "Unable to initialize audio codec"));
    }

    void failsOnFullDisk_data()
    {
        QTest::addColumn<int>("room");
        QTest::addColumn<QString>("warning");

        // The three amounts of room make the write fail at different stages, each with its own
        // warning. The complete file takes 44 bytes of header and 44100 of samples, 44144 in all,
        // so 44143 lets down only the last write.
        QTest::newRow("no room") << 0 << "Error writing to PCM audio file";
        QTest::newRow("half-way") << 20000 << "Error passing data block to codec";
        QTest::newRow("one byte short") << 44143 << "Unable to write file end";
    }

    void failsOnFullDisk()
    {
        QFETCH(int, room);
        QFETCH(QString, warning);
        const Rig rig;
        // This run has all the room it needs. It proves the input good and leaves it on disk for
        // the second attempt.
        QVERIFY(rig.convert(sim::Tone{1000, 440, 22050}.toMp3()));

        const FullDisk disk(room);
        QVERIFY(!rig.convert());
        QVERIFY(rig.log.contains(QtWarningMsg, warning));
    }

    void consumesMp3File()
    {
        const Rig rig;
        // The %1 belongs to the file name. It would be swallowed if the path were used as a
        // pattern for QString::arg, and the second dot shows where the base name is cut: a%1.b.mp3
        // becomes a%1.wav.
        const QString mp3Path = kiv::rootedPath("/in/a%1.b.mp3");
        QString wavPath;

        QVERIFY(!AudioCodec::convertMp3ToWav(mp3Path, wavPath));
        QVERIFY(rig.log.contains(QtWarningMsg, "reported as received, but seems to not exist"));
        QVERIFY(wavPath.isEmpty());

        sim::writeFile("/in/a%1.b.mp3", sim::Tone().toMp3());
        QVERIFY(AudioCodec::convertMp3ToWav(mp3Path, wavPath));
        QCOMPARE(wavPath, kiv::rootedPath("/dev/shmem/a%1.wav"));
        QVERIFY(sim::readFile("/dev/shmem/a%1.wav").size() > 8000);
        QVERIFY(!QFile::exists(mp3Path));

        // The MP3 is removed after a failed conversion too, so input that cannot be decoded does
        // not pile up.
        sim::writeFile("/in/a%1.b.mp3", "not audio");
        QVERIFY(!AudioCodec::convertMp3ToWav(mp3Path, wavPath));
        QVERIFY(rig.log.contains(QtWarningMsg, "Unable to convert MP3 to PCM"));
        QVERIFY(!QFile::exists(mp3Path));
    }

    // Shared memory is every component's: what another one left under the name is replaced.
    void replacesAFifoAtTheWaveFile()
    {
        const Rig rig;
        sim::writeFile("/in/a.mp3", sim::Tone().toMp3());
        QString wavPath;
        QElapsedTimer clock;
        clock.start();
        const Fifo fifo("/dev/shmem/a.wav", Fifo::Output);
        // The result is stored and checked only after the inner block, so the deadline covers the
        // conversion and nothing else.
        bool converted = false;
        {
            const Deadline deadline("AudioCodec::convertMp3ToWav");
            converted = AudioCodec::convertMp3ToWav(kiv::rootedPath("/in/a.mp3"), wavPath);
        }

        QVERIFY(converted);
        QVERIFY2(clock.elapsed() < 1000, qPrintable(printed(clock.elapsed())));
        // Opening a FIFO for writing can block until a reader turns up. The codec must therefore
        // replace it without opening it.
        QVERIFY(!fifo.heldAWriter());
        QVERIFY(QFileInfo(wavPath).isFile());
        QVERIFY(sim::readFile("/dev/shmem/a.wav").size() > 8000);
    }

    void logsUnderItsName_data()
    {
        QTest::addColumn<QString>("trouble");
        QTest::addColumn<QString>("line");

        // The expected lines begin with the full signature of the function that logs, so a renamed
        // function or a changed parameter type has to be carried over here.
        const QString convert = "static bool AudioCodec::convert(AudioType, const QString&, "
                                "AudioType, const QString&) ";
        const QString consume =
            "static bool AudioCodec::convertMp3ToWav(const QString&, QString&) ";
        QTest::newRow("a type") << "type" << convert + "Unsupported audio format";
        QTest::newRow("the codec") << "codec" << convert + "Unable to initialize audio codec 1";
        QTest::newRow("reading") << "reading"
                                 << convert
                                        + R"(Unable to read "/proc/self/mem" "Input/output error")";
        QTest::newRow("decoding") << "decoding" << convert + "Error passing data block to codec";
        // This warning comes from the output callback rather than from convert, hence the other
        // signature.
        QTest::newRow("writing") << "writing"
                                 << "CinemoError audioOutputHandler(void*, const void*, quint32, "
                                    "const CinemoMediaType&, pts70mhz, quint32) Error writing to "
                                    "PCM audio file";
        QTest::newRow("the end") << "end" << convert + "Unable to write file end";
        QTest::newRow("no MP3") << "no MP3"
                                << consume
                                       + "MP3 file reported as received, but seems to not exist";
        QTest::newRow("no audio") << "no audio" << consume + "Unable to convert MP3 to PCM";
        QTest::newRow("no file") << "folder"
                                 << consume + "Could not remove unnecessary file: \"%1\"";
    }

    void logsUnderItsName()
    {
        QFETCH(QString, trouble);
        QFETCH(QString, line);
        Rig rig;
        sim::writeFile("/in.mp3", sim::Tone{1000, 440, 22050}.toMp3());
        const QString mp3 = kiv::rootedPath("/in/a.mp3");
        QString wav;

        if (trouble == "type") {
            AudioCodec::convert(AudioCodec::AudioType(0), rig.in, AudioCodec::PCM, rig.out);
        } else if (trouble == "codec") {
            AudioCodec::convert(AudioCodec::MP3, rig.in, AudioCodec::MP3, rig.out);
        } else if (trouble == "reading") {
            rig.in = "/proc/self/mem";
            rig.convert();
        } else if (trouble == "decoding" || trouble == "end" || trouble == "writing") {
            // The same three amounts as in failsOnFullDisk, and again a tone of one second,
            // because 44143 is one byte short only for that length.
            const FullDisk disk(trouble == "end" ? 44143 : trouble == "writing" ? 0 : 20000);
            rig.convert();
        } else if (trouble == "no MP3") {
            AudioCodec::convertMp3ToWav(mp3, wav);
        } else if (trouble == "no audio") {
            sim::writeFile("/in/a.mp3", "not audio");
            AudioCodec::convertMp3ToWav(mp3, wav);
        } else {
            // A folder with the name of the MP3 does exist, so the check for a missing file
            // passes, but it cannot be removed as a file. Only this row's line has a %1 to fill
            // in.
            QVERIFY(QDir().mkpath(mp3));
            AudioCodec::convertMp3ToWav(mp3, wav);
            line = line.arg(mp3);
        }
        QVERIFY2(rig.log.containsLine(QtWarningMsg, line),
                 qPrintable(rig.log.lines(QtWarningMsg).join('\n')));
    }
};

KIV_TEST_MAIN(TestAudioCodec)
#include "tst_audiocodec.moc"
