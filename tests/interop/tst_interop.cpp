/*
 * Tests the library's network services end to end against real squid and nginx processes: speech
 * synthesis, a gzip download and speech recognition driven by curl. A request goes from the
 * library through squid to nginx, and each test compares the outcome with the access logs of both
 * servers. The servers have to listen before the rig goes online, and squid's log is read after
 * the library's work, because reading it ends the library's connections.
 */
#include "interop/realservers.h"
#include "platform/io/fileroot.h"
#include "services/network/hotlinedownloader.h"
#include "services/network/offboardsynthesizer.h"
#include "services/network/speechproxy.h"
#include "support/onlinerig.h"
#include "support/trackerrig.h"
#include "support/waveform.h"

using namespace test;

namespace {

constexpr int PatienceMs = 30'000;
constexpr char Hotlines[] = "/mnt/share/speech/hotlines.json";
constexpr int CurlEmptyReply = 52;
constexpr int CurlConnectionReset = 56;

/// The library's way leads through squid to nginx; the simulated proxy stands idle.
struct Rig : RealServers
{
    bool startServers() { return RealServers::startServers(online); }

    void goOnline(OnlineRig::Security security = OnlineRig::Tls)
    {
        // The permission is changed before the rig goes online, so that the first connection
        // already leads to squid.
        route(online.permission, security);
        online.goOnline();
    }

    /// The WAV file of each of the \a sentences.
    QStringList synthesize(const QStringList &sentences)
    {
        QStringList wavFiles;
        OffboardSynthesizer synthesizer;
        QObject::connect(&synthesizer, &OffboardSynthesizer::singleSentenceFinished,
                         [&](const QString &wavFile) { wavFiles.append(wavFile); });
        synthesizer.initialize();
        synthesizer.transcribe(sentences.join(' '), Language::German, {});
        // Each sentence is expected to add one entry, so this extra one upsets the comparison if
        // the synthesis hangs.
        if (!QTest::qWaitFor([&] { return synthesizer.isFinished(); }, PatienceMs))
            wavFiles.append("never finished");
        return wavFiles;
    }

    void startSpeechProxy()
    {
        speech.emplace();
        speech->setListeningPort(online.ports.spare());
        speech->setSpeechUrl(
            online.services->createRequestUrl(OffboardServices::SpeechRecognition));
        speech->setLanguage(Language::German);
        speech->start();
    }

    /// Has curl send the \a audio to the speech proxy. The reply's body, or how curl has failed.
    QByteArray recognise(const QByteArray &audio, const QStringList &options)
    {
        sim::writeFile("/audio", audio);
        QProcess curl;
        curl.setStandardInputFile(kiv::rootedPath("/audio"));
        QSignalSpy finished(&curl, qOverload<int, QProcess::ExitStatus>(&QProcess::finished));
        // --disable has to come first for curl to skip its configuration file, and --noproxy keeps
        // proxies of the environment out. --fail turns an HTTP error into a non-zero exit code, so
        // that the error text is returned instead of the body.
        curl.start("curl", QStringList{"--disable", "--noproxy", "*", "--fail", "--max-time", "20",
                                       "--data-binary", "@-",
                                       "http://127.0.0.1:" + QString::number(online.ports.spare())}
                               + options);
        // The wait keeps this thread's event loop running while curl is served. A curl that cannot
        // be started does not emit the signal and ends here as well.
        if (!finished.wait(PatienceMs))
            return "never finished";
        if (curl.exitCode() == CurlEmptyReply || curl.exitCode() == CurlConnectionReset)
            return "no reply";
        return curl.exitCode() == 0 ? curl.readAll() : curl.readAllStandardError();
    }

    /// Ends the library's connections, because squid logs a tunnel only when it is over.
    QStringList squidLog(int count)
    {
        // The speech proxy cannot be started after this, as it takes its URL from these services.
        online.services.reset();
        return squid.accessLog(count);
    }

    /// What squid logs of a tunnel to nginx from the granted port number \a portIndex.
    QString tunnel(int status, int portIndex = 0) const
    {
        // For example, tunnel(407, 1) expects a refusal with status 407 on the second granted
        // port, ports.low() + 1.
        return QString("CONNECT speech.example.com:%1 user=vehicle status=%2 port=%3")
            .arg(nginxTlsPort)
            .arg(status)
            .arg(online.ports.low() + portIndex);
    }

    // Members go in reverse order and the base last: the speech proxy ends first, then the online
    // rig, and the servers outlive both. The log, as the first member, captures until the other
    // members are gone.
    const LogCapture log;
    const sim::FileTree files;
    TrackerRig car;
    OnlineRig online{OnlineRig::Plain, OnlineRig::Offline};
    std::optional<SpeechProxy> speech;
};

/// What nginx logs of a request that has the vehicle's token, and not the proxy's password.
QString served(const QString &details, int requestOfConnection = 1)
{
    return QString("%1 request=%2 vin=%3 password=-")
        .arg(details, QString::number(requestOfConnection), OnlineRig::LongVin);
}

} // namespace

class TestInterop : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void synthesizesFromChunks()
    {
        Rig rig;
        QVERIFY(rig.startServers());
        rig.goOnline();
        const QStringList sentences{"Links.", "Dann immer geradeaus, bis zum Meer!", "Am Ziel?"};

        const QStringList wavFiles = rig.synthesize(sentences);

        QCOMPARE(wavFiles.size(), sentences.size());
        for (int i = 0; i < sentences.size(); ++i) {
            QFile file(wavFiles[i]);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const double pitch = sim::OnlineService::voiceFor(sentences[i].toUtf8()).frequency;
            // The 44 bytes skipped are the usual WAV header. The samples are fitted to the pitch
            // that belongs to this very sentence, which also proves that the files come in the
            // order of the sentences.
            QVERIFY(fitTone(file.readAll().mid(44), 22050, pitch).signalToNoise > 20);
        }
        const QString request =
            "POST /msg/transcribe status=200 scheme=https upload=- reply=-,chunked";
        // The requests are numbered 1 to 3 on one connection, so the sentences have shared a
        // single tunnel.
        QCOMPARE(rig.nginx.accessLog(3),
                 (QStringList{served(request, 1), served(request, 2), served(request, 3)}));
        QCOMPARE(rig.squidLog(1), QStringList{rig.tunnel(200)});
    }

    void downloadsGzip_data()
    {
        QTest::addColumn<QString>("scheme");
        QTest::newRow("through a tunnel") << "https";
        QTest::newRow("plain") << "http";
    }

    void downloadsGzip()
    {
        QFETCH(QString, scheme);
        Rig rig;
        QVERIFY(rig.startServers());
        rig.goOnline(scheme == "https" ? OnlineRig::Tls : OnlineRig::Plain);
        HotlineDownloader downloader;
        QSignalSpy available(&downloader, &Downloader::fileAvailable);

        downloader.initialize();

        QVERIFY(available.wait(PatienceMs));
        QVERIFY(sim::readFile(Hotlines).contains("Roadside Assistance"));
        QCOMPARE(rig.nginx.accessLog(1),
                 QStringList{served("GET /mainstatic/hotlines.json status=200 scheme=" + scheme
                                    + " upload=- reply=gzip,chunked")});
        // Of a plain request squid sees the whole URL and logs no user, while of a tunnel it logs
        // host, port and user.
        const QString plain =
            QString("GET http://speech.example.com:%1/mainstatic/hotlines.json user=- status=200 "
                    "port=%2")
                .arg(rig.nginxPlainPort)
                .arg(rig.online.ports.low());
        QCOMPARE(rig.squidLog(1), QStringList{scheme == "https" ? rig.tunnel(200) : plain});
    }

    void servesCurlAsTheRecogniser_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("codings");

        QTest::newRow("with a length") << QStringList{} << "upload=- reply=-,-";
        QTest::newRow("chunked and compressed")
            << QStringList{"--header", "Transfer-Encoding: chunked", "--compressed"}
            << "upload=chunked reply=gzip,chunked";
        // curl would wait 60 seconds for the go-ahead but has 20 in all, so this row passes only
        // if the proxy answers the Expect header.
        QTest::newRow("asks before it uploads")
            << QStringList{"--header", "Expect: 100-continue", "--expect100-timeout", "60"}
            << "upload=- reply=-,-";
    }

    void servesCurlAsTheRecogniser()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, codings);
        Rig rig;
        QVERIFY(rig.startServers());
        rig.goOnline();
        rig.startSpeechProxy();

        // Each round is a new curl process, yet nginx counts requests 1 and 2 on one connection:
        // the library keeps its own open between them.
        for (const double pitch : {440, 660}) {
            const QByteArray audio = sim::Tone{5000, pitch}.toPcm();
            QCOMPARE(rig.recognise(audio, options), R"({"language":"deu","audioBytes":240000})");
            QVERIFY(rig.online.backend.requests().constLast().body == audio);
        }

        const QString request = "POST /main/speech status=200 scheme=https " + codings;
        QCOMPARE(rig.nginx.accessLog(2), (QStringList{served(request, 1), served(request, 2)}));
        QCOMPARE(rig.squidLog(1), QStringList{rig.tunnel(200)});
    }

    void getsNowhereWithAWrongPassword()
    {
        Rig rig;
        QVERIFY(rig.startServers());
        rig.online.permission.proxyPassword += "typo";
        rig.goOnline();
        rig.startSpeechProxy();

        QCOMPARE(rig.recognise("audio", {}), "no reply");
        // A sentence that cannot be fetched still reports itself, with an empty file name.
        QCOMPARE(rig.synthesize({"Links."}), QStringList{QString()});

        // One refusal belongs to curl's request and one to the sentence, so neither is tried
        // again.
        QCOMPARE(rig.log.count(QtWarningMsg, "HTTP/1.1 407"), 2);
        QVERIFY(!rig.online.leaksPassword(rig.log));
        QCOMPARE(rig.squidLog(2), (QStringList{rig.tunnel(407, 0), rig.tunnel(407, 1)}));
        // A count of 0 does not wait, which suffices here because squid has already logged both
        // refusals.
        QCOMPARE(rig.nginx.accessLog(0), QStringList());
    }
};

KIV_TEST_MAIN(TestInterop)
#include "tst_interop.moc"
