/*
 * Drives SpeechProxy over local sockets, from a recogniser through the proxy to a simulated
 * backend and back. A Rig supplies the online simulation and a configured proxy, a Recogniser
 * plays the local client, and the tests compare what the backend records with what the recogniser
 * reads. The waits keep the event loop running, as the proxy can only work while events are
 * processed. Several tests count backend connections: the proxy keeps one open between
 * recognisers, but must replace it once an exchange has left it unusable.
 */
#include "services/network/speechproxy.h"
#include "support/onlinerig.h"

#include <QTcpSocket>

using namespace test;
using sim::Reply;

namespace {

constexpr int Patience = 30'000;
const QByteArray Get = "GET /local HTTP/1.1\r\nHost: local\r\n\r\n";
const QByteArray Upload =
    "POST /local HTTP/1.1\r\nHost: local\r\nTransfer-Encoding: chunked\r\n\r\n";
// A header and one whole chunk of 4 bytes, but no closing chunk of size 0. The request stays open,
// which lets a test step in during an exchange.
const QByteArray HalfUpload = Upload + "4\r\nhalf\r\n";

// Polls while events are processed, so the proxy goes on working in the meantime. It returns as
// soon as the condition holds, and false once Patience has run out.
template<typename Condition>
bool eventually(Condition condition)
{
    return QTest::qWaitFor(condition, Patience);
}

struct Rig : OnlineRig
{
    explicit Rig(Security security = Tls, Start start = Online)
        : OnlineRig(security, start)
    {
        createProxy();
    }

    // Also called on a running rig to replace the proxy. The new object is built before the
    // assignment destroys the old one; enable() comes last, when the old proxy has gone and the
    // port, URL and language are set. The dictation language stays unset, which
    // holdsARequestBackUntilItIsSetUp() relies on.
    void createProxy()
    {
        speech = std::make_unique<SpeechProxy>();
        speech->setListeningPort(ports.spare());
        speech->setSpeechUrl("/main/speech");
        speech->setLanguage(Language::German);
        speech->enable();
    }

    bool backendGets(const QByteArray &end) const
    {
        return eventually([&] { return backend.receivedBytes().endsWith(end); });
    }

    // Tries to bind the proxy's port, which fails while something listens there. A successful bind
    // ends with the local server's scope, so the check leaves the port free.
    bool isListening() const
    {
        QTcpServer rival;
        return !rival.listen(QHostAddress::LocalHost, ports.spare());
    }

    std::unique_ptr<SpeechProxy> speech;
};

struct Recogniser : QTcpSocket
{
    // Needs no event loop: the system completes a local connection while it is still queued at the
    // listening socket, and flush() hands over the first packet at once.
    Recogniser(const Rig &rig, const QByteArray &firstPacket)
    {
        connectToHost(QHostAddress::LocalHost, rig.ports.spare());
        waitForConnected(Patience);
        write(firstPacket);
        flush();
    }

    /// Everything that arrives until the proxy ends the connection.
    QByteArray reply(int patience = Patience)
    {
        // Received bytes stay readable after the disconnect. An empty result means that the
        // connection ended without a reply, "time-out" that it is still open.
        return QTest::qWaitFor([&] { return state() == UnconnectedState; }, patience) ? readAll()
                                                                                      : "time-out";
    }
};

} // namespace

class TestSpeechProxy : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void passesAnUploadOnAndKeepsTheConnection()
    {
        Rig rig;
        const LogCapture log;
        QByteArray everyByte;
        for (int byte = 0; byte < 256; ++byte)
            everyByte += char(byte);
        // The cuts fall inside the chunk framing. Hex 100 announces the 256 byte values, the size
        // 4 is parted from its CRLF, and its data is CR LF CR LF, which must not pass for the end
        // of the body. The backend thus counts 256 + 4 = 260 audio bytes.
        const QByteArrayList packets{"100\r\n" + everyByte, "\r\n4", "\r\n\r\n\r\n\r\n",
                                     "0\r\n\r\n"};

        // The first 30 bytes end within the value of the Host header. The proxy has to become
        // active before the header is complete.
        Recogniser recogniser(rig, Upload.left(30));
        QVERIFY(eventually([&] { return rig.speech->isActive(); }));
        recogniser.write(Upload.mid(30));
        for (const QByteArray &packet : packets) {
            recogniser.write(packet);
            QVERIFY(rig.backendGets(packet));
        }

        QCOMPARE(HttpData::fromRawData(recogniser.reply()).body(),
                 R"({"language":"deu","audioBytes":260})");
        QCOMPARE(rig.backend.requests().first().rawBody, packets.join());
        QVERIFY(!rig.speech->isActive());

        QVERIFY(Recogniser(rig, Get).reply().startsWith("HTTP/1.1 200 OK"));
        QCOMPARE(rig.backend.requests().last().method, "GET");
        QCOMPARE(rig.backend.acceptedConnections(), 1);
    }

    void putsItsOwnHeadersFirst()
    {
        const LogCapture log;
        Rig rig(Rig::Plain);
        // As the request type is true, the backend is told the dictation language, fra, and not
        // the German of the rig.
        rig.speech->setDictationLanguage(Language::French);
        rig.speech->setRequestType(true);
        rig.speech->setThirdPartyActive(true);
        rig.speech->setSessionId("7");
        const Reply refusal = Reply::status(403, "no", {"Set-Cookie: id=secret"});
        rig.backend.enqueue(refusal);

        // The headers with the value x clash with ones the proxy sets itself, in other letter case
        // and once with a stray CR in the name. None of these values may reach the backend,
        // whereas Content-Length and Cookie pass through.
        Recogniser recogniser(rig,
                              "POST /local HTTP/1.1\r\nHost: local\r\nHOST: x\r\norv-vin: x\r\n"
                              "ORV-LONG\rVIN: x\r\nlanguage: x\r\nkeywordready: x\r\n"
                              "Cookie: id=secret\r\nContent-Length: 2\r\n\r\nhi");

        QCOMPARE(recogniser.reply(), refusal.bytes);
        QVERIFY(log.containsLine(
            QtDebugMsg, "void SpeechProxyPrivate::_q_forwardDataOffboard() "
                        "Sending first packet ( "
                            + QString::number(rig.backend.receivedBytes().size()) + " bytes )"));
        // The comparison covers the order too: headers go out sorted by name in byte order, so
        // HU-Version precedes Host.
        QCOMPARE(rig.backend.receivedBytes(),
                 "POST /main/speech HTTP/1.1\r\nContent-Length: 2\r\nCookie: id=secret\r\n"
                 "HU-Version: HU-1.2\r\nHost: speech.example.com:"
                     + QByteArray::number(rig.backend.port())
                     + "\r\nKeywordReady: true\r\nKeywordSessionId: 7\r\nLanguage: fra\r\n"
                       "ORV-LONGVIN: TESTVIN0007654321\r\nORV-VIN: TESTVIN0007654321\r\n"
                       "Ombrel-Interface: branch-3\r\nProxy-Authorization: Basic "
                     + ("vehicle:" + rig.permission.proxyPassword.toUtf8()).toBase64()
                     + "\r\nProxy-Connection: Keep-Alive\r\n\r\nhi");
        QVERIFY(log.contains(QtDebugMsg, "Offboard header:"));
        QVERIFY(log.contains(QtDebugMsg, "Invalid reply:"));
        QVERIFY(!rig.leaksPassword(log) && !log.text().contains("secret"));
    }

    void holdsARequestBackUntilItIsSetUp()
    {
        Rig rig;
        const LogCapture log;
        const auto warns = [&](const char *words) {
            const QString line =
                QString("void SpeechProxyPrivate::_q_forwardDataOffboard() ") + words;
            return eventually([&] { return log.containsLine(QtWarningMsg, line); });
        };

        // Without a URL the first five bytes cannot go out. The proxy has to keep them, since the
        // whole request is answered in the end.
        rig.speech->setSpeechUrl({});
        rig.speech->setRequestType(true);
        Recogniser recogniser(rig, Get.left(5));
        QVERIFY(warns("Speech Offboard URL not set."));

        // Request type true asks for the dictation language, which the rig leaves unset. The final
        // LF is held back, so the request is still incomplete when the warning comes.
        rig.speech->setSpeechUrl("/speech");
        recogniser.write(Get.mid(5).chopped(1));
        QVERIFY(warns("Language not valid."));

        // Type false falls back on German, which is set. The LF completes the blank line and makes
        // the proxy try again with all it has kept.
        rig.speech->setRequestType(false);
        recogniser.write("\n");
        QVERIFY(recogniser.reply().startsWith("HTTP/1.1 200 OK"));
        QVERIFY(!rig.backend.receivedBytes().contains("Keyword"));
    }

    void forwardsNoBadRequest()
    {
        Rig rig;
        const LogCapture log;
        // Brings the backend connection up first. The empty record at the end then shows that the
        // bad requests were withheld, not that there was no connection to send them on.
        QVERIFY(Recogniser(rig, Get).reply().startsWith("HTTP/1.1 200 OK"));
        rig.backend.clearRecords();

        Recogniser malformed(rig, "POST / HTTP/1.1\r\nHost: local\r\nword\r\n\r\nbody");
        QVERIFY(eventually([&] { return log.contains(QtWarningMsg, "Invalid header:"); }));
        Recogniser hostless(rig, "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n");
        QVERIFY(eventually([&] { return log.contains(QtDebugMsg, "Incomplete body"); }));
        // Without the blank line this header has no end. Its 34 + 3 + 1048576 = 1048613 bytes
        // exceed what the proxy is willing to collect.
        Recogniser endless(rig, Get.chopped(2) + "A: " + QByteArray(1024 * 1024, 'x'));

        QCOMPARE(endless.reply(), QByteArray());
        QVERIFY(log.containsLine(QtWarningMsg,
                                 "void SpeechProxyPrivate::_q_forwardDataOffboard() "
                                 "Dropping a recogniser whose request is too large."));
        QCOMPARE(rig.backend.receivedBytes(), QByteArray());
    }

    void dropsTheConnectionWithAnExchange_data()
    {
        QTest::addColumn<QString>("cause");
        for (const char *cause : {"second recogniser", "recogniser leaves", "disable", "new proxy",
                                  "backend closes", "early reply", "upload fails"})
            QTest::newRow(cause) << cause;
    }

    void dropsTheConnectionWithAnExchange()
    {
        QFETCH(QString, cause);
        Rig rig;
        const LogCapture log;
        // Each cause strikes once the backend holds part of the upload. That connection carries an
        // unfinished request, so no other request may follow on it.
        Recogniser first(rig, HalfUpload);
        QVERIFY(rig.backendGets("half\r\n"));
        const Reply early = Reply::status(400);

        if (cause == "recogniser leaves") {
            first.close();
        } else if (cause == "disable") {
            rig.speech->disable();
            rig.speech->enable();
        } else if (cause == "new proxy") {
            rig.createProxy();
        } else if (cause == "backend closes") {
            rig.backend.closeConnections();
        } else if (cause == "early reply") {
            rig.backend.send(early);
        } else if (cause == "upload fails") {
            // Emits the client's own signal to simulate the failure. This works only because
            // createConnection() returns the client that the proxy is already using.
            emit rig.services->createConnection(OffboardServices::SpeechRecognition)
                ->bytesWritten(false);
        }
        // The second recogniser is the cause itself and arrives only in the next step, so the
        // first is still active here.
        if (cause != "second recogniser")
            QVERIFY(eventually([&] { return !rig.speech->isActive(); }));

        QVERIFY(Recogniser(rig, Get).reply().startsWith("HTTP/1.1 200 OK"));
        QCOMPARE(first.reply(), cause == "early reply" ? early.bytes : QByteArray());
        // The half upload is not recorded as a request. The Get is therefore the only one, and it
        // must come in on the second connection.
        QCOMPARE(rig.backend.requests().size(), 1);
        QCOMPARE(rig.backend.requests().first().connection, 2);
    }

    void servesTheNextRecogniserOnceTheBackendHasClosed_data()
    {
        QTest::addColumn<bool>("proxyHoldsTunnel");
        QTest::newRow("proxy closes too") << false;
        QTest::newRow("proxy holds the tunnel") << true;
    }

    void servesTheNextRecogniserOnceTheBackendHasClosed()
    {
        QFETCH(bool, proxyHoldsTunnel);
        Rig rig;
        const LogCapture log;
        rig.proxy.setHoldingTunnels(proxyHoldsTunnel);
        QVERIFY(Recogniser(rig, Get).reply().startsWith("HTTP/1.1 200 OK"));
        const BackendClient *backend =
            rig.services->createConnection(OffboardServices::SpeechRecognition);

        rig.backend.closeConnections();
        // Any state but connected will do, so the next recogniser may arrive while the socket is
        // still closing. It gets 5 seconds instead of 30, and a proxy stuck on the old socket
        // shows up as "time-out".
        QVERIFY(eventually([&] { return backend->state() != QAbstractSocket::ConnectedState; }));
        const QByteArray reply = Recogniser(rig, Get).reply(5000);
        QVERIFY2(reply.startsWith("HTTP/1.1 200 OK"), reply.constData());
        QCOMPARE(rig.backend.requests().last().connection, 2);
        QVERIFY(!log.contains(QtWarningMsg, "Destroying socket in ClosingState!"));
    }

    void passesAnInterimReplyOn()
    {
        Rig rig;
        const LogCapture log;
        const QByteArray interim = "HTTP/1.1 100 Continue\r\n\r\n";
        const Reply reply = Reply::ok("words");
        // The backend stops after the 25 bytes of the interim reply. They have to reach the
        // recogniser before resume(), and its connection must stay open for the final reply.
        rig.backend.enqueue(Reply::raw(interim + reply.bytes).stalledAt(interim.size()));

        Recogniser recogniser(rig, Get);
        QVERIFY(eventually([&] { return recogniser.bytesAvailable() > 0; }));
        rig.backend.resume();

        QCOMPARE(recogniser.reply(), interim + reply.bytes);
    }

    void reusesNoSpentConnection_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QByteArray>("replyHeader");
        // The typed parameters matter: QTest streams a bare literal as a QString, which does not
        // fit a QByteArray column.
        const auto row = [](const char *name, const QByteArray &request, const QByteArray &header) {
            QTest::newRow(name) << request << header;
        };

        row("about to be closed", Get, "Connection: Close");
        // Here and in the next row, surplus bytes follow a complete request. An answer to them
        // could reach the next recogniser if the connection were kept.
        row("request behind the request", Get + Get, "A: 1");
        row("request behind the chunks", HalfUpload + "0\r\n\r\n" + Get, "A: 1");
    }

    void reusesNoSpentConnection()
    {
        QFETCH(QByteArray, request);
        QFETCH(QByteArray, replyHeader);
        Rig rig;
        const LogCapture log;
        rig.backend.setHandler([](const sim::Request &) { return Reply(); });
        rig.backend.enqueue(Reply::ok("first", {replyHeader}));
        QVERIFY(Recogniser(rig, request).reply().endsWith("first"));

        const Recogniser next(rig, HalfUpload + "4\r\nnext\r\n");
        QVERIFY(rig.backendGets("next\r\n"));
        QCOMPARE(rig.backend.acceptedConnections(), 2);
    }

    void keepsTheReplyWhilePacketsGoOut()
    {
        Rig rig;
        const LogCapture log;
        const Reply reply = Reply::ok(QByteArray(8 * 1024 * 1024, 'x'));
        Recogniser recogniser(rig, HalfUpload);
        QVERIFY(rig.backendGets("half\r\n"));

        // The reply stalls after 10 bytes, so it is under way when the next chunk goes out. Later
        // each arrival of reply data triggers another chunk, which mixes both directions while 8
        // MiB pass through.
        rig.backend.send(reply.stalledAt(10));
        QVERIFY(eventually([&] { return log.contains(QtDebugMsg, "Reply buffer size:"); }));
        recogniser.write("4\r\nmore\r\n");
        QVERIFY(rig.backendGets("more\r\n"));
        connect(&recogniser, &QIODevice::readyRead, &recogniser,
                [&] { recogniser.write("4\r\nlate\r\n"); });
        rig.backend.resume();

        QCOMPARE(recogniser.reply().size(), reply.bytes.size());
    }

    void keepsTheReplyWhenTheBackendCloses()
    {
        Rig rig;
        const LogCapture log;
        // At 8 MiB, the backend's close can arrive while the proxy still holds data for the
        // recogniser. That data has to go out first.
        const Reply reply = Reply::ok(QByteArray(8 * 1024 * 1024, 'x')).thenClose();
        rig.backend.enqueue(reply);

        QCOMPARE(Recogniser(rig, Get).reply().size(), reply.bytes.size());
    }

    void closesAChunkedReply_data()
    {
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<QByteArray>("forwarded");
        const auto row = [](const char *name, const QByteArray &sent, const QByteArray &forwarded) {
            QTest::newRow(name) << sent << forwarded;
        };

        // The proxy completes an unfinished end to a blank line. A trailer line cut off midway,
        // such as B:, is left out.
        row("no CRLF", "", "\r\n");
        row("half a CRLF", "\r", "\r\n");
        row("whole", "\r\n", "\r\n");
        row("trailer", "A: 1\r\n\r\n", "A: 1\r\n\r\n");
        row("half a trailer", "A: 1\r\nB:", "A: 1\r\n\r\n");
    }

    void closesAChunkedReply()
    {
        QFETCH(QByteArray, sent);
        QFETCH(QByteArray, forwarded);
        Rig rig;
        const LogCapture log;
        // Takes off the final CRLF, so the reply stops right after the line of the zero chunk.
        const QByteArray start = Reply::chunked("hello", 3).bytes.chopped(2);
        rig.backend.enqueue(Reply::raw(start + sent));

        QCOMPARE(Recogniser(rig, Get).reply(), start + forwarded);
    }

    void listensWhenStartedOrEnabled()
    {
        Rig rig(Rig::Tls, Rig::Offline);
        const LogCapture log;
        QVERIFY(!rig.isListening());

        // Offline, the rig's enable() has not opened the port. start() opens it regardless, and
        // disable() does not undo that; only stop() does here.
        rig.speech->start();
        rig.speech->disable();
        QVERIFY(rig.isListening());
        rig.speech->stop();
        QVERIFY(!rig.isListening());

        rig.goOnline();
        rig.speech->enable();
        QVERIFY(rig.isListening());
        // Once online, enable() also connects to the backend before any recogniser has come.
        QVERIFY(eventually([&] { return rig.backend.openConnections() == 1; }));

        SpeechProxy rival;
        rival.setListeningPort(rig.ports.spare());
        rival.start();
        QVERIFY(log.contains(QtWarningMsg, "Failed to listen"));

        rig.speech->disable();
        QVERIFY(!rig.isListening());
    }

    void goesOnWithoutItsClient_data()
    {
        QTest::addColumn<bool>("destroyed");
        QTest::newRow("cleaned") << false;
        QTest::newRow("destroyed") << true;
    }

    void goesOnWithoutItsClient()
    {
        QFETCH(bool, destroyed);
        Rig rig;
        const LogCapture log;
        Recogniser first(rig, HalfUpload);
        QVERIFY(rig.backendGets("half\r\n"));

        if (destroyed)
            rig.services.reset();
        else
            rig.services->cleanConnection(OffboardServices::SpeechRecognition);
        // The client is not deleted yet, and must not be connected again.
        rig.speech->disable();
        rig.speech->enable();
        QVERIFY(!rig.isListening());
        QCOMPARE(first.reply(), QByteArray());

        // start() opens the port even without a client, so a request can arrive that has nowhere
        // to go.
        rig.speech->start();
        const Recogniser second(rig, Get);
        QVERIFY(eventually(
            [&] { return log.count(QtWarningMsg, "HttpBackendClient not initialized.") == 2; }));
        // In the destroyed case rig.services is null, so only the cleaned one can recover. The
        // proxy needs no further call to use the new connection.
        if (!destroyed) {
            rig.goOnline();
            QVERIFY(Recogniser(rig, Get).reply().startsWith("HTTP/1.1 200 OK"));
        }
    }
};

KIV_TEST_MAIN(TestSpeechProxy)
#include "tst_speechproxy.moc"
