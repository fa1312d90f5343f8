#include "support/onlinerig.h"

using namespace test;
using sim::Reply;

namespace {

constexpr int Patience = 60'000;

struct Rig : OnlineRig
{
    explicit Rig(Security security = Tls)
        : OnlineRig(security)
    {
        client->connectToBackend();
        client->waitForConnected(Patience);
    }

    void ask(const Reply &reply)
    {
        backend.enqueue(reply);
        client->sendRequest(client->createHttpRequest(HttpMethod::Get, "/x"));
    }

    /// Blocks until there is a reply or the connection has ended.
    HttpData awaitReply()
    {
        while (replies.isEmpty() && client->waitForReadyRead(Patience)) {}
        return replies.isEmpty() ? HttpData() : replies.takeFirst().first().value<HttpData>();
    }

    HttpBackendClient *const client = services->createConnection(OffboardServices::LanguageList);
    QSignalSpy replies{client, &HttpBackendClient::replyReceived};
};

constexpr int StepMs = 5000;

/// A client straight on a server of the test's, which writes what it likes in pieces it chooses.
struct Wire
{
    Wire()
    {
        QVERIFY(server.listen(QHostAddress::LocalHost));
        client.setOutgoingPort(ports.low());
        client.setProxyAddress("127.0.0.1", server.serverPort());
        connect();
    }

    void connect()
    {
        client.connectToBackend();
        QVERIFY2(client.waitForConnected(StepMs), "the connection");
        QVERIFY2(server.waitForNewConnection(StepMs), "the connection");
        peer = server.nextPendingConnection();
    }

    /// Writes the \a bytes in pieces of \a pieceSize, each of them read before the next is sent.
    void write(const QByteArray &bytes, int pieceSize)
    {
        for (int start = 0; start < bytes.size(); start += pieceSize) {
            peer->write(bytes.mid(start, pieceSize));
            QVERIFY2(peer->waitForBytesWritten(StepMs), "a piece to go out");
            QVERIFY2(client.waitForReadyRead(StepMs), "a piece to arrive");
        }
    }

    /// What the client has sent since the last call; empty if nothing comes within a step.
    QByteArray received()
    {
        client.flush();
        if (peer->bytesAvailable() == 0)
            peer->waitForReadyRead(StepMs);
        return peer->readAll();
    }

    QList<QByteArray> bodies() const
    {
        QList<QByteArray> bodies;
        for (const QList<QVariant> &reply : replies)
            bodies.append(reply.first().value<HttpData>().body());
        return bodies;
    }

    const sim::PortRange ports;
    QTcpServer server;
    HttpBackendClient client;
    QTcpSocket *peer = nullptr;
    QSignalSpy replies{&client, &HttpBackendClient::replyReceived};
};

} // namespace

class TestHttpBackendClient : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void buildsRequests()
    {
        HttpBackendClient client;
        const LogCapture log;
        const auto built = [&](HttpMethod::Type method, const QString &url) {
            return client.createHttpRequest(method, url).toRawData();
        };
        QCOMPARE(built(HttpMethod::Get, "/"), "\r\n\r\n");
        QVERIFY(log.contains(QtWarningMsg, "No host defined."));

        client.setEndpointAddress("h", 0);
        QCOMPARE(built(HttpMethod::Get, ""), "\r\n\r\n");
        QVERIFY(log.contains(QtWarningMsg, "Invalid url"));
        QCOMPARE(built(HttpMethod::None, "/"), " / HTTP/1.1\r\nHost: h\r\n\r\n");

        client.setEndpointAddress("h\r\nA: 1", 443);
        QCOMPARE(built(HttpMethod::Get, QString("/%1%3?ä b\r\n\t\x7F") + QChar(0) + "c"),
                 "GET /%1%3?ä%20b%0D%0A%09%7F%00c HTTP/1.1\r\nHost: hA: 1:443\r\n\r\n");

        client.setProxyCredentials("user", "");
        client.setExtraHeaders({{"Host", "other"}, {"X", "1"}});
        QCOMPARE(built(HttpMethod::Post, "/"),
                 "POST / HTTP/1.1\r\nHost: other\r\nProxy-Authorization: Basic dXNlcjo=\r\n"
                 "Proxy-Connection: Keep-Alive\r\nX: 1\r\n\r\n");

        client.enableSslConnection();
        QCOMPARE(built(HttpMethod::Post, "/"), "POST / HTTP/1.1\r\nHost: other\r\nX: 1\r\n\r\n");
    }

    void showsThePasswordToTheProxyOnly()
    {
        for (const Rig::Security security : {Rig::Tls, Rig::Plain}) {
            const LogCapture log;
            Rig rig(security);

            rig.ask(Reply::ok("yes"));

            QCOMPARE(rig.awaitReply().body(), "yes");
            QCOMPARE(rig.backend.receivedBytes().contains("Proxy-"), security == Rig::Plain);
            QVERIFY(log.count(QtDebugMsg) > 0 && !rig.leaksPassword(log));
        }
    }

    void deliversAReplyCutAtAnyByte_data()
    {
        QTest::addColumn<QByteArray>("raw");
        QTest::newRow("length") << QByteArray("HTTP/1.1 200 OK\r\ncontent-length: 7\r\n"
                                              "Set-Cookie: id=1\r\n\r\n\r\nhello");
        QTest::newRow("chunked") << Reply::chunked("\r\nhello", 4, {"set-cookie: id=1"}).bytes;
    }

    void deliversAReplyCutAtAnyByte()
    {
        QFETCH(QByteArray, raw);
        Rig rig;

        for (int cut = 1; cut < raw.size(); ++cut) {
            rig.ask(Reply::raw(raw).stalledAt(cut));
            QVERIFY(rig.client->waitForReadyRead(Patience));
            const bool lacksOnlyClosingCrLf = raw.endsWith("0\r\n\r\n") && cut >= raw.size() - 2;
            QCOMPARE(rig.replies.count(), int(lacksOnlyClosingCrLf));
            rig.backend.resume();
            // The message that a parse of all that had come by then gives.
            const HttpData delivered = rig.awaitReply();
            const HttpData whole =
                HttpData::fromRawData(raw.left(lacksOnlyClosingCrLf ? cut : raw.size()));
            QVERIFY(delivered == whole && delivered.cookies == whole.cookies);
            QVERIFY(delivered.bodyComplete && delivered.chunked == whole.chunked);
            QCOMPARE(delivered.body(), "\r\nhello");

            // That CRLF is read only now, after the next request was sent.
            rig.ask(Reply::ok("next"));
            QCOMPARE(rig.awaitReply().body(), "next");
        }
    }

    void logsUnderItsName_data()
    {
        QTest::addColumn<QString>("trouble");
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("line");

        const QString build = "HttpData HttpBackendClient::createHttpRequest(HttpMethod::Type, "
                              "const QString&) const ";
        const QString collect = "void HttpBackendClient::_q_checkAvailableData() ";
        QTest::newRow("no host") << "no host" << int(QtWarningMsg) << build + "No host defined.";
        QTest::newRow("no URL") << "no URL" << int(QtWarningMsg) << build + "Invalid url";
        QTest::newRow("each piece")
            << "piece" << int(QtDebugMsg) << collect + "Reply buffer size: 0";
        QTest::newRow("too large")
            << "too large" << int(QtWarningMsg) << collect + "Dropping a reply that is too large.";
    }

    void logsUnderItsName()
    {
        QFETCH(QString, trouble);
        QFETCH(int, level);
        QFETCH(QString, line);
        const LogCapture log;

        if (trouble == "no host" || trouble == "no URL") {
            HttpBackendClient client;
            if (trouble == "no URL")
                client.setEndpointAddress("h", 0);
            client.createHttpRequest(HttpMethod::Get, trouble == "no URL" ? "" : "/");
        } else if (trouble == "piece") {
            Wire().write("HTTP/1.1 200 OK\r\n", 100);
        } else {
            Rig rig(Rig::Plain);
            rig.ask(Reply::raw("HTTP/1.1 200 OK\r\nA: " + QByteArray(1024 * 1024, 'x')));
            QTRY_COMPARE_WITH_TIMEOUT(rig.client->state(), QAbstractSocket::UnconnectedState,
                                      Patience);
        }
        QVERIFY2(log.containsLine(QtMsgType(level), line),
                 qPrintable(log.lines(QtMsgType(level)).join('\n')));
    }

    void deliversAReplyInThreePiecesOnce()
    {
        const sim::PortRange ports;
        QTcpServer backend;
        QVERIFY(backend.listen(QHostAddress::LocalHost));
        HttpBackendClient client;
        client.setOutgoingPort(ports.low());
        client.setProxyAddress("127.0.0.1", backend.serverPort());
        const QSignalSpy replies(&client, &HttpBackendClient::replyReceived);
        const LogCapture log;
        client.connectToBackend();
        QVERIFY(client.waitForConnected(Patience) && backend.waitForNewConnection(Patience));
        QTcpSocket *const peer = backend.nextPendingConnection();

        const QByteArrayList pieces = {"HTTP/1.1 200 OK\r\nContent-", "Length: 5\r\n\r\nhel", "lo"};
        for (const QByteArray &piece : pieces) {
            QCOMPARE(replies.count(), 0);
            peer->write(piece);
            QVERIFY(peer->waitForBytesWritten(Patience) && client.waitForReadyRead(Patience));
        }

        QCOMPARE(replies.count(), 1);
        QCOMPARE(replies.first().first().value<HttpData>().toRawData(), pieces.join());
        for (const char *size : {"0", "25", "41"})
            QVERIFY2(log.contains(QtDebugMsg, QString("Reply buffer size: ") + size), size);
        QCOMPARE(log.count(QtDebugMsg, "Reply buffer size:"), 3);
    }

    void passesOverATrailerThatComesAfterTheNextRequest_data()
    {
        QTest::addColumn<int>("pieceSize");
        QTest::newRow("a byte at a time") << 1;
        QTest::newRow("together with the next reply") << 1000;
    }

    void passesOverATrailerThatComesAfterTheNextRequest()
    {
        QFETCH(int, pieceSize);
        Wire wire;
        const LogCapture log;
        const QByteArray first = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n"
                                 "Trailer: X-Checksum\r\n\r\n5\r\nhello\r\n0\r\n";
        const QByteArray trailer = "X-Checksum: abc\r\nX-Other: d\r\n\r\n";
        const QByteArray second = "HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\nnext";
        connect(&wire.client, &HttpBackendClient::replyReceived, &wire.client, [&] {
            if (wire.replies.count() == 1)
                wire.client.sendRawRequest("GET /second HTTP/1.1\r\n\r\n");
        });

        wire.write(first, 1);
        QCOMPARE(wire.bodies(), QList<QByteArray>{"hello"});
        QCOMPARE(wire.received(), "GET /second HTTP/1.1\r\n\r\n");
        wire.write(trailer + second, pieceSize);

        QCOMPARE(wire.bodies(), (QList<QByteArray>{"hello", "next"}));
        QCOMPARE(wire.replies.last().first().value<HttpData>().toRawData(), second);
        QCOMPARE(log.count(QtWarningMsg), 0);
    }

    void forgetsATrailerWithItsConnection()
    {
        Wire wire;
        const LogCapture log;
        wire.write("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n0\r\nX-Ch", 1);
        QCOMPARE(wire.replies.count(), 1);

        wire.client.abort();
        wire.connect();
        wire.write("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok", 1);

        QCOMPARE(wire.bodies(), (QList<QByteArray>{"", "ok"}));
    }

    void collectsALargeReplyWithoutParsingItAgain_data()
    {
        QTest::addColumn<bool>("chunked");
        QTest::newRow("length") << false;
        QTest::newRow("chunked") << true;
    }

    void collectsALargeReplyWithoutParsingItAgain()
    {
        QFETCH(bool, chunked);
        Rig rig;
        const LogCapture log;
        const QByteArray body = QByteArray("0123456").repeated(150'000);

        rig.ask((chunked ? Reply::chunked(body, 1000) : Reply::ok(body)).thenClose());

        QVERIFY(rig.awaitReply().body() == body);
        QVERIFY(log.count(QtDebugMsg, "Reply buffer size:") > 10);
        QVERIFY(log.count(QtDebugMsg, "Incomplete body") <= 1);
    }

    void deliversNoBrokenReply_data()
    {
        QTest::addColumn<QByteArray>("raw");
        QTest::newRow("cut short") << Reply::ok("hello").bytes.chopped(1);
        QTest::newRow("too long") << Reply::ok("hello").bytes + "!";
        QTest::newRow("bad header") << QByteArray("HTTP/1.1 200 OK\r\nword\r\n\r\n");
        QTest::newRow("bad chunk") << Reply::chunked("hello", 5).bytes.replace("5\r", "5;\r");
    }

    void deliversNoBrokenReply()
    {
        QFETCH(QByteArray, raw);
        Rig rig;
        const LogCapture log;

        rig.ask(Reply::raw(raw).resetAt(raw.size()));
        QTRY_COMPARE(rig.client->state(), QAbstractSocket::UnconnectedState);
        QCOMPARE(rig.replies.count(), 0);

        rig.client->connectToBackend();
        QVERIFY(rig.client->waitForConnected(Patience));
        rig.ask(Reply::ok("next"));
        QCOMPARE(rig.awaitReply().body(), "next");
    }

    void dropsAnOversizedReply_data()
    {
        QTest::addColumn<QByteArray>("start");
        QTest::addColumn<int>("mebibytes");
        QTest::addColumn<int>("delivered");
        QTest::newRow("header") << QByteArray("HTTP/1.1 200 OK\r\nA: ") << 1 << 0;
        QTest::newRow("body") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 67108864\r\n\r\n")
                              << 64 << 0;
        // Delivered at its last chunk, the reply is followed by a trailer without end.
        QTest::newRow("trailer") << QByteArray(
            "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n0\r\nA: ")
                                 << 1 << 1;
    }

    void dropsAnOversizedReply()
    {
        QFETCH(QByteArray, start);
        QFETCH(int, mebibytes);
        QFETCH(int, delivered);
        Rig rig(Rig::Plain);
        const LogCapture log;

        rig.ask(Reply::raw(start + QByteArray(mebibytes * 1024 * 1024, 'x')));

        QTRY_COMPARE_WITH_TIMEOUT(rig.client->state(), QAbstractSocket::UnconnectedState, Patience);
        QVERIFY(log.contains(QtWarningMsg, "too large"));
        QCOMPARE(rig.replies.count(), delivered);
    }

    void letsTheReceiverStartOverInsideTheSignal()
    {
        Rig rig;
        connect(rig.client, &HttpBackendClient::replyReceived, rig.client, [&] {
            if (rig.replies.count() > 2)
                return;
            if (rig.replies.count() == 1)
                rig.client->disconnectFromBackend();
            else
                rig.client->abort();
            rig.client->connectToBackend();
            QVERIFY(rig.client->waitForConnected(Patience));
            rig.ask(Reply::ok("again"));
        });

        rig.ask(Reply::ok("first"));

        QTRY_COMPARE_WITH_TIMEOUT(rig.replies.count(), 3, Patience);
        QCOMPARE(rig.backend.acceptedConnections(), 3);
    }

    void leavesTheBytesToItsOwnerIfAsked()
    {
        Rig rig;
        rig.client->disableReplyProcessing();

        rig.ask(Reply::ok("mine"));

        QVERIFY(rig.client->waitForReadyRead(Patience));
        QCOMPARE(rig.client->read(), Reply::ok("mine").bytes);
        QCOMPARE(rig.replies.count(), 0);
    }
};

KIV_TEST_MAIN(TestHttpBackendClient)
#include "tst_httpbackendclient.moc"
