/*
 * Drives OffboardSynthesizer against a simulated speech service, proxy and car, and checks which
 * sentences it announces, in what order, and which files and requests result. say() hands over a
 * text, listen() turns an announcement into a string such as "1 Zwei." or "0 failed", and finish()
 * waits and returns what was heard since the rig was built. Replies given to enqueue() are used up
 * first, and later requests get the service's regular answer. A stalled reply is held until
 * resume().
 */
#include "platform/io/fileroot.h"
#include "services/network/offboardsynthesizer.h"
#include "simulator/audio/tone.h"
#include "support/fulldisk.h"
#include "support/onlinerig.h"
#include "support/trackerrig.h"
#include "support/waveform.h"

#include <QRandomGenerator>
#include <QThread>
#include <QTimer>

using namespace test;
using sim::Reply;

// Needed so that QFETCH and QTest::addColumn can carry a reply in a table of test data.
Q_DECLARE_METATYPE(sim::Reply)

namespace {

// Ten times the synthesizer's limit of 6 s for a reply, so that a sentence may time out without
// the test giving up.
constexpr int PatienceMs = 60000;

// The voice's frequency depends on the sentence, which lets listen() recognise the sentence in the
// finished WAV file.
QByteArray speech(const QByteArray &sentence)
{
    return sim::OnlineService::voiceFor(sentence).toMp3();
}

Reply spoken(const QByteArray &sentence, const QByteArray &audioId = "id")
{
    return Reply::ok(speech(sentence), {"Audio-ID: " + audioId});
}

struct Rig
{
    explicit Rig(OnlineRig::Security security = OnlineRig::Tls)
        : online(security)
    {
        replaceSynthesizer();
    }

    // Also serves to delete a synthesizer in use: the assignment destroys the old one after the
    // new one has been built. The handlers are connected before initialize(), so that no
    // announcement is missed.
    void replaceSynthesizer()
    {
        synthesizer = std::make_unique<OffboardSynthesizer>();
        QObject::connect(synthesizer.get(), &OffboardSynthesizer::singleSentenceFinished,
                         [this](const QString &wavFile, int index) { listen(wavFile, index); });
        QObject::connect(synthesizer.get(), &OffboardSynthesizer::splittingFinished,
                         [this](const QStringList &chunks) { sentences += chunks; });
        synthesizer->initialize();
    }

    bool say(const QString &text) { return synthesizer->transcribe(text, Language::German, {}); }

    /// Goes by the pitch to tell which sentence is in the file.
    void listen(const QString &wavFile, int index)
    {
        QFile file(wavFile);
        const bool isOpen = !wavFile.isEmpty() && file.open(QIODevice::ReadOnly);
        // A PCM WAV file commonly starts with a header of 44 bytes, and the samples follow. An
        // empty file name stands for a failed sentence, while a file that fits none of the known
        // pitches counts as "noise".
        const QByteArray pcm = isOpen ? file.readAll().mid(44) : QByteArray();
        QString content = wavFile.isEmpty() ? "failed" : "noise";
        for (const QString &sentence : qAsConst(sentences)) {
            const double pitch = sim::OnlineService::voiceFor(sentence.toUtf8()).frequency;
            if (fitTone(pcm, 22050, pitch).signalToNoise > 20)
                content = sentence;
        }
        heard.append(QString("%1 %2").arg(index).arg(content));
        wavFiles.append(wavFile);
    }

    /// All that has been announced by the time the synthesis is over.
    QStringList finish()
    {
        // Running out of time is noted in heard, so the caller's comparison fails and shows it.
        if (!QTest::qWaitFor([this] { return synthesizer->isFinished(); }, PatienceMs))
            heard.append("never finished");
        settle();
        return heard;
    }

    // Counts the requests since the rig was built and wants the exact number: one too many makes
    // the wait fail as well.
    bool waitForRequests(int count) const
    {
        return QTest::qWaitFor([&] { return backend.requests().size() == count; }, PatienceMs);
    }

    // Hidden files are included because an audio ID can lead to the name ".wav".
    QStringList filesLeft() const
    {
        return QDir(kiv::rootedPath("/dev/shmem")).entryList(QDir::Files | QDir::Hidden);
    }

    // Members are built in this order and destroyed in reverse: the synthesizer goes first, while
    // the services, the car, the log and the files still exist. backend refers into online and has
    // to stand behind it.
    sim::FileTree files;
    LogCapture log;
    TrackerRig car;
    OnlineRig online;
    sim::Backend &backend = online.backend;
    QStringList sentences;
    QStringList heard;
    QStringList wavFiles;
    std::unique_ptr<OffboardSynthesizer> synthesizer;
};

using Action = void (*)(Rig &);

} // namespace

Q_DECLARE_METATYPE(Action)

class TestOffboardSynthesizer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void speaksSentencesInOrder()
    {
        Rig rig;
        QVERIFY(rig.say("Links. Dann rechts! Am Ziel?"));
        QVERIFY(!rig.synthesizer->isFinished());
        // The split is announced inside transcribe(), so the sentences are there without waiting.
        QCOMPARE(rig.sentences, (QStringList{"Links.", "Dann rechts!", "Am Ziel?"}));

        QCOMPARE(rig.finish(), (QStringList{"0 Links.", "1 Dann rechts!", "2 Am Ziel?"}));
        QCOMPARE(rig.filesLeft().size(), 3);
        // Three files in all, each a WAV file, means that the MP3 files have been removed after
        // conversion.
        QCOMPARE(rig.filesLeft().filter(".wav").size(), 3);

        QVERIFY(rig.say("Weiter."));
        QCOMPARE(rig.finish().last(), "0 Weiter.");
        // The four sentences of both texts share one connection.
        QCOMPARE(rig.backend.acceptedConnections(), 1);
        QCOMPARE(rig.online.proxy.requests().value(0).method, "CONNECT");
        QCOMPARE(rig.log.count(QtWarningMsg), 0);
    }

    void sendsSentenceAsPlainText()
    {
        Rig rig;
        // The cookie is there to show that reply headers with secrets do not reach the log.
        rig.backend.enqueue(Reply::status(503, {}, {"Set-Cookie: session=secret"}));
        QVERIFY(rig.synthesizer->transcribe({"Ça va.", Language::French, "news"}));
        rig.finish();

        // This compares the whole request, so an added header or a changed order breaks it.
        // Content-Length is 7 for six characters, as "Ç" takes two bytes in UTF-8. It has to come
        // before the second sentence, which adds to the received bytes.
        QCOMPARE(rig.backend.receivedBytes(), "POST /msg/transcribe HTTP/1.1\r\n"
                                              "Accept: audio/mpeg\r\n"
                                              "Content-Length: 7\r\n"
                                              "Content-Type: text/plain; charset=utf-8\r\n"
                                              "Genre: news\r\n"
                                              "HU-Version: HU-1.2\r\n"
                                              "Host: speech.example.com:"
                                                  + QByteArray::number(rig.backend.port())
                                                  + "\r\n"
                                                    "Language: fra\r\n"
                                                    "ORV-LONGVIN: TESTVIN0007654321\r\n"
                                                    "ORV-VIN: TESTVIN0007654321\r\n"
                                                    "Ombrel-Interface: branch-3\r\n"
                                                    "\r\n"
                                                    "Ça va.");
        QVERIFY(!rig.log.text().contains("secret") && !rig.online.leaksPassword(rig.log));

        rig.say("Ohne.");
        rig.finish();
        QVERIFY(rig.backend.requests().last().headers("Genre").isEmpty());
    }

    void finishesAtOnceWithNothingToSay_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Language>("language");
        QTest::addColumn<int>("splits");
        QTest::addColumn<QString>("refusal");

        QTest::newRow("empty") << "" << Language::German << 0 << "Cannot transcribe empty text.";
        QTest::newRow("no language") << "A." << Language::Unset << 0 << "is not supported.";
        QTest::newRow("unknown language") << "A." << Language(77) << 0 << "is not supported.";
        // Arabic passes the first check and is split before the lack of an online voice is found,
        // hence one split where the rows above have none.
        QTest::newRow("no online voice")
            << "A." << Language::Arabic << 1 << "Failed to convert tts language";
        // A text of blanks is accepted but yields no sentence, so transcribe() returns true and
        // the synthesizer is finished at once.
        QTest::newRow("no sentence") << " " << Language::German << 1 << "";
    }

    void finishesAtOnceWithNothingToSay()
    {
        QFETCH(QString, text);
        QFETCH(Language, language);
        QFETCH(QString, refusal);
        Rig rig;
        const QSignalSpy splits(rig.synthesizer.get(), &OffboardSynthesizer::splittingFinished);

        QCOMPARE(rig.synthesizer->transcribe(text, language, {}), refusal.isEmpty());

        QVERIFY(rig.synthesizer->isFinished());
        QTEST(splits.count(), "splits");
        QCOMPARE(rig.log.contains(QtWarningMsg, refusal), !refusal.isEmpty());
        // A refused text must not block the next one.
        rig.say("Eins.");
        QCOMPARE(rig.finish(), QStringList{"0 Eins."});
    }

    void namesFileAfterAudioId_data()
    {
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<QString>("name");

        // Slashes are dropped and the rest is cut at the first dot. So "../../x" leaves nothing
        // before the extension, and the file stays in its folder under the name ".wav".
        QTest::newRow("slashes") << spoken("Eins.", "ab/c/d") << "abcd.wav";
        QTest::newRow("dot") << spoken("Eins.", "x.y") << "x.wav";
        QTest::newRow("way out of the folder") << spoken("Eins.", "../../x") << ".wav";
        // The "%1" and "%2" must come through unchanged, which they would not if the name became
        // part of a QString::arg() pattern.
        QTest::newRow("placeholder") << spoken("Eins.", "%1ä%2") << "%1ä%2.wav";
        QTest::newRow("chunked") << Reply::chunked(speech("Eins."), 500, {"audio-id: c"})
                                 << "c.wav";
    }

    void namesFileAfterAudioId()
    {
        QFETCH(Reply, reply);
        QFETCH(QString, name);
        Rig rig;
        rig.backend.enqueue(reply);

        rig.say("Eins.");

        QCOMPARE(rig.finish(), QStringList{"0 Eins."});
        QCOMPARE(rig.wavFiles, QStringList{kiv::rootedPath("/dev/shmem/") + name});
        QCOMPARE(rig.filesLeft(), QStringList{name});
    }

    void goesOnAfterBadReply_data()
    {
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("line");

        const QString check = "void OffboardSynthesizer::checkReply(const HttpData&) ";
        const QString noId = check + "Invalid header. Missing Audio-ID.";
        const QString broken = "void OffboardSynthesizer::checkSocketError(QAbstractSocket::"
                               "SocketError) Processing pending sentence from socket error handler";
        // 304 characters are more than the 255 bytes that common file systems allow for a name, so
        // opening the file fails.
        const QString longName = QString(300, 'a') + ".mp3";
        const Reply good = spoken("Eins.");
        const auto row = [](const char *name, const Reply &reply, QtMsgType level,
                            const QString &line) {
            QTest::newRow(name) << reply << int(level) << line;
        };
        // The body is good audio and the ID is there: the status alone makes the reply invalid.
        row("refused", Reply::status(503, speech("Eins."), {"Audio-ID: id"}), QtDebugMsg,
            check + R"(Invalid reply received: "HTTP/1.1 503 Refused")");
        row("no body", Reply::ok({}, {"Audio-ID: id"}), QtWarningMsg,
            check + "The reply does not contain data.");
        // A chunked reply has a body to look at even when it decodes to nothing, so another check
        // catches it than in the row above.
        row("no chunk", Reply::chunked({}, 1, {"Audio-ID: id"}), QtWarningMsg,
            check + "Empty MP3 file has been received");
        row("no id", Reply::ok(speech("Eins.")), QtWarningMsg, noId);
        row("id of slashes", spoken("Eins.", "//"), QtWarningMsg, noId);
        row("a slash in the id", spoken("Eins.", "/"), QtWarningMsg,
            check + "AudioID contains slahes.");
        // An ID with a control character is treated as if it were missing.
        row("id with escape", spoken("Eins.", "a\033b"), QtWarningMsg, noId);
        row("id with NUL", spoken("Eins.", bytes("'a' 00 'b'")), QtWarningMsg, noId);
        row("id too long", spoken("Eins.", QByteArray(300, 'a')), QtWarningMsg,
            check + "Failed to open \"/dev/shmem/" + longName + '"');
        row("sent", Reply::ok({}, {"Audio-ID: id"}), QtDebugMsg,
            R"(void OffboardSynthesizer::processPendingSentence() Sending text: "Eins.")");
        // The text is stored as an MP3 file like any other body, and the failure shows in the
        // conversion.
        row("no audio", Reply::ok("<html>", {"Audio-ID: id"}), QtWarningMsg,
            "void OffboardSynthesizer::processReceivedFile(const QString&) Unable to convert MP3 "
            "to PCM");
        row("closed", good.cutAt(0), QtDebugMsg, broken);
        row("cut short", good.cutAt(-1), QtDebugMsg, broken);
        row("reset", good.resetAt(100), QtDebugMsg, broken);
        // The interim reply is 21 characters and two line breaks, 25 bytes in all. Stalling there
        // makes the synthesizer see it alone and reject it as the reply.
        row("interim reply", Reply::raw("HTTP/1.1 100 Continue\r\n\r\n" + good.bytes).stalledAt(25),
            QtDebugMsg, check + R"(Invalid reply received: "HTTP/1.1 100 Continue")");
    }

    void goesOnAfterBadReply()
    {
        QFETCH(Reply, reply);
        QFETCH(int, level);
        QFETCH(QString, line);
        Rig rig;
        rig.backend.enqueue(reply);

        rig.say("Eins. Zwei.");
        // The second request has to come while a stalled first reply is still held back, so
        // resume() follows later.
        QVERIFY(rig.waitForRequests(2));
        rig.backend.resume();

        QCOMPARE(rig.finish(), (QStringList{"0 failed", "1 Zwei."}));
        QVERIFY2(rig.log.containsLine(QtMsgType(level), line),
                 qPrintable(rig.log.lines(QtMsgType(level)).join('\n')));
        // The one file left is that of the second sentence; a failed sentence leaves nothing
        // behind.
        QCOMPARE(rig.filesLeft().size(), 1);
    }

    void reconnectsWhenBackendCloses_data()
    {
        QTest::addColumn<bool>("proxyHoldsTunnel");
        QTest::newRow("proxy closes too") << false;
        // The backend ends TLS through the tunnel, and the proxy closes the tunnel late or never.
        QTest::newRow("proxy holds the tunnel") << true;
    }

    void reconnectsWhenBackendCloses()
    {
        QFETCH(bool, proxyHoldsTunnel);
        Rig rig;
        rig.online.proxy.setHoldingTunnels(proxyHoldsTunnel);
        rig.backend.enqueue(
            Reply::ok(speech("Eins."), {"Audio-ID: id", "Connection: Close"}).thenClose());
        rig.say("Eins. Zwei.");
        rig.finish();

        // The first connection ended with the first reply, the second is closed here, and "Drei."
        // needs a third, which gives the count below.
        rig.backend.closeConnections();
        // createConnection() returns the client that the synthesizer is using. The test waits
        // until that client reports the loss, so that "Drei." is not sent into a connection about
        // to end.
        const QSignalSpy errors(
            rig.online.services->createConnection(OffboardServices::TextToSpeech),
            &BackendClient::error);
        QTRY_VERIFY_WITH_TIMEOUT(!errors.isEmpty(), PatienceMs);
        rig.say("Drei.");

        QCOMPARE(rig.finish(), (QStringList{"0 Eins.", "1 Zwei.", "0 Drei."}));
        QCOMPARE(rig.backend.acceptedConnections(), 3);
    }

    // The two tests that wait for the real timer.
    void goesOnAfterTimeOut()
    {
        Rig rig;
        rig.backend.enqueue(spoken("Eins.").stalledAt(0));
        QElapsedTimer elapsed;
        elapsed.start();

        rig.say("Eins. Zwei.");
        QVERIFY(rig.waitForRequests(2));
        // The clock starts before say(), so the second request cannot rightly come before the 6 s
        // for the first reply are over.
        QVERIFY2(elapsed.elapsed() >= 6000, qPrintable(QString::number(elapsed.elapsed())));
        rig.backend.resume();

        QCOMPARE(rig.finish(), (QStringList{"0 failed", "1 Zwei."}));
    }

    void takesAReplyThatComesJustBeforeTheTimeOut()
    {
        Rig rig;
        // This sentence sets up the connection beforehand, so that connecting takes nothing from
        // the time measured for the next one.
        rig.say("Null.");
        rig.finish();
        rig.backend.enqueue(spoken("Eins.").stalledAt(0));

        // Started here, a coarse timer of 6 s would fire 300 ms early.
        test::waitForClockPhase(1000, 320, 360);
        rig.say("Eins.");
        // 5750 ms lies between the 5700 ms at which a timer 5 % early would fire and the limit of
        // 6000 ms. The timer here has to be precise itself to hit that gap.
        QTimer::singleShot(5750, Qt::PreciseTimer, rig.synthesizer.get(),
                           [&rig] { rig.backend.resume(); });

        QCOMPARE(rig.finish(), (QStringList{"0 Null.", "0 Eins."}));
    }

    void announcesOnceWhenTimeOutMeetsError()
    {
        Rig rig;
        rig.backend.enqueue(spoken("Eins.").stalledAt(0));
        rig.say("Eins. Zwei.");
        QVERIFY(rig.waitForRequests(1));
        BackendClient *client =
            rig.online.services->createConnection(OffboardServices::TextToSpeech);
        // Reports an error from within the disconnect, so the error handler runs while
        // processTimeOut() is still at work. Just one of them may announce the failure and move on
        // to the next sentence.
        connect(client, &BackendClient::disconnected, client,
                [client] { emit client->error(QAbstractSocket::NetworkError); });

        rig.synthesizer->processTimeOut();

        QCOMPARE(rig.finish(), (QStringList{"0 failed", "1 Zwei."}));
        QVERIFY(rig.log.contains(QtDebugMsg, "as error handler already did it"));
    }

    void failsEachSentenceOnceWithoutBackend_data()
    {
        QTest::addColumn<Action>("fault");

        const auto row = [](const char *name, Action fault) { QTest::newRow(name) << fault; };
        row("no data connection", [](Rig &rig) { rig.car.setOnline(false); });
        row("not provisioned", [](Rig &rig) { rig.car.setSpeechActive(false); });
        // The changed permission takes effect through goOnline(), so the edit has to come first.
        row("no proxy", [](Rig &rig) {
            rig.online.permission.proxyPort = rig.online.ports.spare();
            rig.online.goOnline();
        });
        // The range shrinks to a single port, which the statistics client then takes, so none is
        // left for speech.
        row("no free port", [](Rig &rig) {
            rig.online.permission.outgoingPortHigh = rig.online.permission.outgoingPortLow;
            rig.online.goOnline();
            rig.online.services->createConnection(OffboardServices::Statistics);
        });
        row("tunnel refused", [](Rig &rig) { rig.online.proxy.requireCredentials("a", "b"); });
        row("backend refuses", [](Rig &rig) { rig.backend.setRefusing(true); });
        row("services gone", [](Rig &rig) { rig.online.services.reset(); });
    }

    void failsEachSentenceOnceWithoutBackend()
    {
        QFETCH(Action, fault);
        Rig rig;
        fault(rig);

        // A missing connection is no reason to refuse the text: transcribe() returns true, and the
        // failure is announced sentence by sentence.
        QVERIFY(rig.say("Eins. Zwei. Drei."));

        QCOMPARE(rig.finish(), (QStringList{"0 failed", "1 failed", "2 failed"}));
        QCOMPARE(rig.backend.receivedBytes(), "");
    }

    void failsOnFullDisk_data()
    {
        QTest::addColumn<int>("room");
        QTest::addColumn<bool>("mp3Fits");
        // One byte less than the MP3 file needs makes the first write fail. With the exact size
        // the MP3 file fits and the WAV file does not.
        QTest::newRow("for the MP3 file") << speech("Eins.").size() - 1 << false;
        QTest::newRow("for the WAV file") << speech("Eins.").size() << true;
    }

    void failsOnFullDisk()
    {
        QFETCH(int, room);
        QFETCH(bool, mp3Fits);
        Rig rig;
        rig.backend.enqueue(spoken("Eins."));
        {
            // The shortage has to last until finish() returns, since the files are written while
            // events are processed.
            const FullDisk disk(room);
            rig.say("Eins.");
            rig.finish();
        }
        QCOMPARE(rig.heard, QStringList{"0 failed"});
        // Neither a partly written file nor the MP3 file may remain.
        QCOMPARE(rig.filesLeft(), QStringList());
        // As when the file cannot be opened: a host's log filter knows that line.
        const QString failedOpen =
            "void OffboardSynthesizer::checkReply(const HttpData&) Failed to "
            "open \"/dev/shmem/id.mp3\"";
        QCOMPARE(rig.log.containsLine(QtWarningMsg, failedOpen), !mp3Fits);
    }

    void isInterruptedWhileAwaitingReply_data()
    {
        QTest::addColumn<Action>("interrupt");
        QTest::addColumn<QStringList>("heard");

        const auto row = [](const char *name, const QStringList &heard, Action interrupt) {
            QTest::newRow(name) << interrupt << heard;
        };
        // A new text drops the sentence whose reply is awaited, keeps the ones behind it and
        // starts counting again: "Zwei." becomes 0 and "Neu." 1.
        row("new text", {"0 Zwei.", "1 Neu."}, [](Rig &rig) { rig.say("Neu."); });
        // A refused text restarts the count too, but the awaited sentence survives and is
        // announced with the 0 it already had.
        row("refused text", {"0 Eins.", "0 Zwei."}, [](Rig &rig) { rig.say(""); });
        // After abort() a reply, an error or a timeout that comes late must not announce anything.
        row("abort", {}, [](Rig &rig) {
            rig.synthesizer->abort();
            rig.synthesizer->checkReply(HttpData::fromRawData(spoken("Eins.").bytes));
            rig.synthesizer->checkSocketError(QAbstractSocket::NetworkError);
            rig.synthesizer->processTimeOut();
        });
        row("abort and new text", {"0 Neu."}, [](Rig &rig) {
            rig.synthesizer->abort();
            rig.say("Neu.");
        });
        // The first error fails "Eins."; the second must not be charged to "Zwei.", which is still
        // to be spoken.
        row("two errors and new text", {"0 failed", "0 Zwei.", "1 Neu."}, [](Rig &rig) {
            rig.synthesizer->checkSocketError(QAbstractSocket::SslInternalError);
            rig.synthesizer->checkSocketError(QAbstractSocket::RemoteHostClosedError);
            rig.say("Neu.");
        });
        // The timeout finds its client gone. It still has to fail the sentence and get a new
        // client for the next.
        row("client cleaned", {"0 failed", "1 Zwei."}, [](Rig &rig) {
            rig.online.services->cleanConnection(OffboardServices::TextToSpeech);
            rig.synthesizer->processTimeOut();
        });
        row("services gone", {"0 failed", "1 failed"}, [](Rig &rig) {
            rig.online.services.reset();
            settle();
            rig.synthesizer->processTimeOut();
        });
        row("synthesizer replaced", {"0 Neu."}, [](Rig &rig) {
            rig.replaceSynthesizer();
            rig.say("Neu.");
        });
    }

    void isInterruptedWhileAwaitingReply()
    {
        QFETCH(Action, interrupt);
        QFETCH(QStringList, heard);
        Rig rig;
        rig.backend.enqueue(spoken("Eins.").stalledAt(0));
        rig.say("Eins. Zwei.");
        QVERIFY(rig.waitForRequests(1));

        interrupt(rig);
        rig.backend.resume();

        // finish() alone could return too early, because isFinished() is true after a refused text
        // while sentences are left. Waiting for the expected number comes first, and finish() then
        // catches surplus announcements.
        QTRY_VERIFY_WITH_TIMEOUT(rig.heard.size() >= heard.size(), PatienceMs);
        QCOMPARE(rig.finish(), heard);
    }

    void isBusyWhileSentencesAreLeft()
    {
        Rig rig;
        rig.backend.enqueue(spoken("Eins.").stalledAt(0));
        // Both replies are stalled so that the state can be checked during each sentence; each
        // resume() below lets one of them go.
        rig.backend.enqueue(spoken("Zwei.").stalledAt(0));
        rig.say("Eins. Zwei.");
        QVERIFY(rig.waitForRequests(1));
        QVERIFY(!rig.say(""));
        QVERIFY(rig.synthesizer->isFinished());

        rig.backend.resume();
        QVERIFY(rig.waitForRequests(2));

        // The refused text is over, but the earlier one is not.
        QVERIFY(!rig.synthesizer->isFinished());
        rig.backend.resume();
        QCOMPARE(rig.finish(), (QStringList{"0 Eins.", "0 Zwei."}));
    }

    void isReenteredFromItsSignals_data()
    {
        QTest::addColumn<bool>("atSplit");
        QTest::addColumn<Action>("action");
        QTest::addColumn<QStringList>("heard");

        const Action say = [](Rig &rig) { rig.say("Neu."); };
        const Action abort = [](Rig &rig) { rig.synthesizer->abort(); };
        // Destroys the synthesizer while it is emitting the signal, so it must not touch its own
        // members once the handler returns.
        const Action replace = [](Rig &rig) {
            rig.replaceSynthesizer();
            rig.say("Neu.");
        };
        QTest::newRow("abort at split") << true << abort << QStringList();
        QTest::newRow("deleted at split") << true << replace << QStringList{"0 Neu."};
        // "Neu." arrives after the first announcement: "Zwei." is still spoken before it, but the
        // count restarts at 0.
        QTest::newRow("new text") << false << say << QStringList{"0 Eins.", "0 Zwei.", "1 Neu."};
        QTest::newRow("abort") << false << abort << QStringList{"0 Eins."};
        QTest::newRow("deleted") << false << replace << QStringList{"0 Eins.", "0 Neu."};
    }

    void isReenteredFromItsSignals()
    {
        QFETCH(bool, atSplit);
        QFETCH(Action, action);
        QFETCH(QStringList, heard);
        Rig rig;
        bool hasActed = false;
        const auto act = [&] {
            // The flag is set before the action runs, because say() emits the split signal again
            // from inside and would otherwise call itself without end.
            if (!std::exchange(hasActed, true))
                action(rig);
        };
        // Connected after the rig's own handlers, and Qt calls slots in the order of connection,
        // so the sentence is in heard before the action runs.
        if (atSplit)
            connect(rig.synthesizer.get(), &OffboardSynthesizer::splittingFinished, act);
        else
            connect(rig.synthesizer.get(), &OffboardSynthesizer::singleSentenceFinished, act);

        rig.say("Eins. Zwei.");
        rig.finish();
        // Whatever happened inside the signal, the synthesizer now in the rig has to accept
        // another text and count from 0.
        rig.say("Ende.");

        QCOMPARE(rig.finish(), heard << "0 Ende.");
    }

    void announcesEachSentenceOnceOnBadLine_data()
    {
        QTest::addColumn<bool>("tls");
        QTest::newRow("TLS") << true;
        QTest::newRow("plain") << false;
    }

    void announcesEachSentenceOnceOnBadLine()
    {
        QFETCH(bool, tls);
        constexpr int Count = 60;
        Rig rig(tls ? OnlineRig::Tls : OnlineRig::Plain);
        // The fixed seed gives the same sequence of random numbers in each run. The lambda is
        // mutable because the generator moves on with every request.
        rig.backend.setHandler([random = QRandomGenerator(7)](const sim::Request &request) mutable {
            const Reply reply = sim::OnlineService::answer(request);
            const int position = random.bounded(reply.bytes.size());
            // Three of the six variants break nothing that was sent: the whole reply, then closed
            // or reset behind its last byte. Two end early at a random byte, and the last one
            // splits the reply there.
            const Reply replies[] = {reply,
                                     reply.thenClose(),
                                     reply.resetAt(reply.bytes.size()),
                                     reply.cutAt(position),
                                     reply.resetAt(position),
                                     reply.splitAt(position)};
            return replies[random.bounded(int(std::size(replies)))];
        });

        rig.say(QString("Eins. Zwei. Drei. ").repeated(Count / 3));
        // Keeps the 60 sentences for the comparison and leaves the three distinct ones in the rig,
        // so that listen() does not fit the same pitches twenty times per file.
        const QStringList sentences = std::exchange(rig.sentences, rig.sentences.mid(0, 3));

        const QStringList heard = rig.finish();
        QCOMPARE(heard.size(), Count);
        for (int i = 0; i < Count; ++i) {
            // Position and index have to agree, so a sentence announced twice, skipped or out of
            // order is found. A failure is allowed, a wrong sentence or "noise" is not.
            if (heard[i] != QString("%1 failed").arg(i))
                QCOMPARE(heard[i], QString("%1 %2").arg(i).arg(sentences[i]));
        }
        // Without this the test would pass even if no sentence had been spoken.
        QVERIFY(heard.filter("failed").size() < Count);
        QCOMPARE(rig.filesLeft().filter(".mp3"), QStringList());
    }
};

KIV_TEST_MAIN(TestOffboardSynthesizer)
#include "tst_offboardsynthesizer.moc"
