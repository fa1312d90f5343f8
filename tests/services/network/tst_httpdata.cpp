#include "services/network/httpdata.h"
#include "support/kivtest.h"

using namespace test;
using Headers = QMap<QByteArray, QByteArray>;

namespace {

const QByteArray Ok = "HTTP/1.1 200 OK\r\n";
const QByteArray Chunked = Ok + "Transfer-Encoding: chunked\r\n\r\n";
const QByteArray GzipHello = bytes("1F8B 0800 00000000 0003 CB48CDC9C90700 86A61036 05000000");

QByteArray zlibWrapped(const QByteArray &data)
{
    return qCompress(data, 1).mid(4);
}

HttpData encoded(const QByteArray &encoding, const QByteArray &body)
{
    return HttpData::fromRawData(Ok + "content-encoding: " + encoding + "\r\n\r\n" + body, false,
                                 true);
}

} // namespace

class TestHttpData : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parsesAResponse()
    {
        const HttpData reply = HttpData::fromRawData(
            "HTTP/1.1 404 Not Found\r\nA: 1\r\nSet-Cookie: a=1; Path=/\r\n x-b :  2:3 \r\n"
            "SET-COOKIE: b=2\r\nA: 4\r\n\r\n");

        QCOMPARE(reply.statusLine, "HTTP/1.1 404 Not Found");
        QCOMPARE(reply.statusCode, 404);
        QCOMPARE(reply.headers, Headers({{"A", "4"}, {"x-b", "2:3"}}));
        QCOMPARE(reply.cookies, QByteArrayList({"a=1; Path=/", "b=2"}));
        QCOMPARE(reply.header("X-B"), "2:3");
        QVERIFY(reply.hasHeader("a") && !reply.hasHeader("Set-Cookie"));
        QVERIFY(reply.headerComplete && reply.bodyComplete);
        QVERIFY(QMetaType::type("HttpData") != QMetaType::UnknownType);
    }

    void parsesARequestAndAPart()
    {
        const HttpData post = HttpData::fromRawData("POST /\xC3\xA0?b HTTP/1.1\r\nHost: h\r\n\r\n");
        QCOMPARE(post.method, HttpMethod::Post);
        QCOMPARE(post.requestPath, "/\xC3\xA0?b");
        QCOMPARE(post.requestLine, "POST /\xC3\xA0?b HTTP/1.1");
        QCOMPARE(post.statusCode, -1);
        QCOMPARE(HttpData::fromRawData("GET / HTTP/1.0\r\n\r\n").method, HttpMethod::Get);

        const HttpData part = HttpData::fromRawData("Name: x\r\n\r\nabc", true, true);
        QCOMPARE(part.headers, Headers({{"Name", "x"}}));
        QCOMPARE(part.body(), "abc");
        QVERIFY(part.bodyComplete);
    }

    void refusesABadHeader_data()
    {
        QTest::addColumn<QByteArray>("raw");
        QTest::addColumn<QString>("warning");

        const QString firstLine = "Failed to parse first line:";
        QTest::newRow("bare line feeds")
            << QByteArray("HTTP/1.1 200 OK\n\n") << "Incomplete header.";
        QTest::newRow("no reason") << QByteArray("HTTP/1.1 204\r\nA: 1\r\n\r\n") << firstLine;
        QTest::newRow("PUT") << QByteArray("PUT / HTTP/1.1\r\n\r\n") << firstLine;
        QTest::newRow("indented") << QByteArray(" GET / HTTP/1.1\r\n\r\n") << firstLine;
        QTest::newRow("nothing") << QByteArray("\r\n\r\n") << firstLine;
        QTest::newRow("no colon") << Ok + "word\r\n\r\nbody"
                                  << "Invalid header:";
    }

    void refusesABadHeader()
    {
        QFETCH(QByteArray, raw);
        QFETCH(QString, warning);
        const LogCapture log;

        const HttpData message = HttpData::fromRawData(raw, false, true);

        QVERIFY(log.contains(QtWarningMsg, warning));
        QCOMPARE(message.headerComplete, raw.contains("\r\n\r\n"));
        QVERIFY(!message.bodyComplete && message.rawBody.isEmpty());
    }

    void findsTheEndOfTheBody_data()
    {
        QTest::addColumn<QByteArray>("raw");
        QTest::addColumn<bool>("complete");
        QTest::addColumn<QByteArray>("body");
        const auto row = [](const char *name, const QByteArray &raw, bool complete,
                            const QByteArray &body) {
            QTest::newRow(name) << raw << complete << body;
        };

        row("exact", Ok + "Content-Length: 3\r\n\r\nabc", true, "abc");
        row("lower case", Ok + "content-length: 3\r\n\r\nabc", true, "abc");
        row("short", Ok + "Content-Length: 3\r\n\r\nab", false, "ab");
        row("long", Ok + "Content-Length: 3\r\n\r\nabcd", false, "abcd");
        row("no length", Ok + "\r\na", false, "a");
        row("no length, no body", Ok + "\r\n", true, "");
        row("unreadable length", Ok + "Content-Length: x\r\n\r\n", true, "");
        row("length beyond 32 bits", Ok + "Content-Length: 4294967296\r\n\r\n", false, "");
        row("chunks", Chunked + "2\r\n\r\n\r\n A \r\n0123456789??0\r\n", true, "\r\n0123456789");
        row("trailer", Chunked + "1\r\na\r\n0\r\nA: 1\r\n\r\nmore", true, "a");
        row("upper case", Ok + "TRANSFER-ENCODING: chunked\r\n\r\n1\r\na\r\n0\r\n", true, "a");
        row("coding in capitals", Ok + "Transfer-Encoding: Chunked\r\n\r\n1\r\na\r\n0\r\n", true,
            "a");
        row("codings in capitals", Ok + "Transfer-Encoding: GZIP, CHUNKED\r\n\r\n1\r\na\r\n0\r\n",
            true, "a");
        row("no last chunk", Chunked + "1\r\na\r\n0\r", false, "");
        row("extension", Chunked + "1;x=1\r\na\r\n0\r\n", false, "");
        row("empty size", Chunked + "\r\n0\r\n", false, "");
        row("negative size", Chunked + "-2\r\n0\r\n", false, "");
        row("largest size", Chunked + "7FFFFFFF\r\n0\r\n0\r\n", false, "");
        row("size beyond 32 bits", Chunked + "100000000\r\n\r\n0\r\n", false, "");
    }

    void findsTheEndOfTheBody()
    {
        QFETCH(QByteArray, raw);
        QFETCH(bool, complete);
        QFETCH(QByteArray, body);
        const LogCapture log;

        const HttpData message = HttpData::fromRawData(raw);

        QCOMPARE(message.bodyComplete, complete);
        QCOMPARE(message.toRawData(), raw);
        QCOMPARE(message.body(), body);
        QCOMPARE(message.decodedBody().has_value(), complete || !message.chunked);
        QCOMPARE(HttpData::unchunkHttpBody(message), message.chunked ? body : QByteArray());
        QCOMPARE(log.contains(QtWarningMsg, "Not a chunked transfer-encoding."), !message.chunked);
        // The parser's line has no period, the de-chunker's has one.
        QCOMPARE(log.count(QtDebugMsg, "Incomplete body"), int(!complete));
        QCOMPARE(log.contains(QtWarningMsg, "Incomplete body."), message.chunked && !complete);
    }

    void inflates()
    {
        QCOMPARE(encoded("x-gzip", GzipHello).body(), "hello");
        QCOMPARE(encoded("gzip", GzipHello + GzipHello).body(), "hellohello");
        QCOMPARE(encoded("deflate", bytes("789C 0300 00000001")).decodedBody(), QByteArray());
        for (const int size : {16 * 1024, 100'000}) {
            const QByteArray data(size, 'x');
            QCOMPARE(encoded("deflate", zlibWrapped(data)).body(), data);
        }

        const QByteArray both = Ok + "Content-Encoding: gzip\r\nTransfer-Encoding: chunked\r\n\r\n"
                                + "19\r\n" + GzipHello + "\r\n0\r\n\r\n";
        QCOMPARE(HttpData::fromRawData(both).body(), "hello");
    }

    void inflatesWhateverTheCaseOfTheCoding_data()
    {
        QTest::addColumn<QByteArray>("encoding");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("GZIP") << QByteArray("GZIP") << GzipHello;
        QTest::newRow("X-Gzip") << QByteArray("X-Gzip") << GzipHello;
        QTest::newRow("Deflate") << QByteArray("Deflate") << zlibWrapped("hello");
        QTest::newRow("DEFLATE") << QByteArray("DEFLATE") << zlibWrapped("hello");
    }

    void inflatesWhateverTheCaseOfTheCoding()
    {
        QFETCH(QByteArray, encoding);
        QFETCH(QByteArray, body);
        const LogCapture log;

        QCOMPARE(encoded(encoding, body).body(), "hello");
        QCOMPARE(log.count(QtCriticalMsg), 0);
    }

    void refusesWhatCannotBeInflated()
    {
        const LogCapture log;
        QVERIFY(!encoded("br", "x").decodedBody());
        QVERIFY(log.contains(QtCriticalMsg, "Unsupported content encoding: \"br\""));

        for (int size = 0; size < GzipHello.size(); ++size)
            QVERIFY(!encoded("gzip", GzipHello.left(size)).decodedBody());
        QVERIFY(!encoded("gzip", QByteArray(GzipHello).replace("\x86", "\x87")).decodedBody());
        QCOMPARE(log.count(QtCriticalMsg, "Failed to uncompress HTTP body"), GzipHello.size() + 1);

        const QByteArray bomb = zlibWrapped(QByteArray(64 * 1024 * 1024 + 1, '\0'));
        QVERIFY(!encoded("deflate", bomb).decodedBody());
    }

    void serialises()
    {
        HttpData message;
        QCOMPARE(message.toRawHeader(), "\r\n\r\n");

        message.statusLine = "HTTP/1.1 200 OK";
        message.headers = {{"a", "1"}, {"Z", "2"}};
        message.addHeaders({{"Z", "2"}});
        message.cookies = {"id=secret; Path=/", "secret"};
        message.rawBody = "body";
        QCOMPARE(message.toRawData(),
                 "HTTP/1.1 200 OK\r\nZ: 2\r\nZ: 2\r\na: 1\r\n"
                 "Set-Cookie: id=secret; Path=/\r\nSet-Cookie: secret\r\n\r\nbody");

        const LogCapture log;
        message.requestLine = "GET / HTTP/1.1";
        QCOMPARE(message.toRawHeader(),
                 "GET / HTTP/1.1\r\nZ: 2\r\nZ: 2\r\na: 1\r\nCookie: id=secret; secret\r\n\r\n");
        QVERIFY(log.contains(QtDebugMsg, "Cookie data: \"id; \""));
        QVERIFY(!log.text().contains("secret"));
    }

    void logsUnderItsName_data()
    {
        QTest::addColumn<QByteArray>("raw");
        QTest::addColumn<QString>("call");
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("line");

        const QString parse =
            "static HttpData HttpData::fromRawData(const QByteArray&, bool, bool) ";
        const QString headers = "bool parseHeaders(const QByteArray&, HttpData&, bool) ";
        const QString unchunk = "static QByteArray HttpData::unchunkHttpBody(const HttpData&) ";
        const QString body = "QByteArray HttpData::body() const ";
        const QByteArray cut = Chunked + "1\r\na\r\n0\r";
        const QByteArray gzip = "Content-Encoding: gzip\r\n\r\n" + GzipHello.left(10);
        const QByteArray br = "Content-Encoding: br\r\n\r\nx";
        const auto row = [](const char *name, const QByteArray &raw, const char *call,
                            QtMsgType level, const QString &line) {
            QTest::newRow(name) << raw << call << int(level) << line;
        };

        row("no header end", "HTTP/1.1 200 OK\n\n", "", QtWarningMsg, parse + "Incomplete header.");
        row("a bad header", Ok + "word\r\n\r\n", "", QtWarningMsg,
            headers + R"(Invalid header: "word")");
        row("a bad first line", "PUT / HTTP/1.1\r\n\r\n", "", QtWarningMsg,
            headers + R"(Failed to parse first line: "PUT / HTTP/1.1")");
        row("a body to come", Ok + "Content-Length: 3\r\n\r\nab", "", QtDebugMsg,
            parse + "Incomplete body");
        row("no chunks", Ok + "\r\n", "unchunk", QtWarningMsg,
            unchunk + "Not a chunked transfer-encoding.");
        row("cut chunks", cut, "unchunk", QtWarningMsg, unchunk + "Incomplete body.");
        row("cut chunks, decoded", cut, "body", QtWarningMsg, unchunk + "Incomplete body.");
        row("cut chunks, told", cut, "decodedBody", QtWarningMsg, unchunk + "Incomplete body.");
        row("unknown coding", Ok + br, "body", QtCriticalMsg,
            body + R"(Unsupported content encoding: "br")");
        row("unknown coding, told", Ok + br, "decodedBody", QtCriticalMsg,
            body + R"(Unsupported content encoding: "br")");
        row("cut gzip", Ok + gzip, "body", QtCriticalMsg, body + "Failed to uncompress HTTP body");
        row("cut gzip, told", Ok + gzip, "decodedBody", QtCriticalMsg,
            body + "Failed to uncompress HTTP body");
        row("cookies", "GET / HTTP/1.1\r\n\r\n", "cookies", QtDebugMsg,
            R"(QByteArray HttpData::toRawHeader() const Cookie data: "id; x")");
    }

    void logsUnderItsName()
    {
        QFETCH(QByteArray, raw);
        QFETCH(QString, call);
        QFETCH(int, level);
        QFETCH(QString, line);
        const LogCapture log;

        HttpData message = HttpData::fromRawData(raw);
        if (call == "unchunk")
            HttpData::unchunkHttpBody(message);
        else if (call == "body")
            message.body();
        else if (call == "decodedBody")
            message.decodedBody();
        else if (call == "cookies")
            (message.cookies = {"id=secret; Path=/", "x=1"}, message.toRawHeader());
        QVERIFY2(log.containsLine(QtMsgType(level), line),
                 qPrintable(log.lines(QtMsgType(level)).join('\n')));
    }

    void letsNoValueAddALine()
    {
        HttpData request;
        request.requestLine = "GET / HTTP/1.1\r\nA: 1";
        request.headers = {{"B\r\n", bytes("'2' 0D0A 'C: 3' 00 09 FF")}};
        request.cookies = {"d=4\nE: 5"};

        QCOMPARE(request.toRawHeader(),
                 "GET / HTTP/1.1A: 1\r\nB: 2C: 3\t\xFF\r\nCookie: d=4E: 5\r\n\r\n");
    }

    void comparesWhatIsOnTheWire()
    {
        const HttpData reply = HttpData::fromRawData(Ok + "A: 1\r\n\r\n");
        QVERIFY(reply == HttpData::fromRawData(Ok + "A: 1\r\nSet-Cookie: a\r\n\r\n"));
        QVERIFY(reply != HttpData::fromRawData(Ok + "A: 2\r\n\r\n"));
        QVERIFY(reply != HttpData::fromRawData(Ok + "A: 1\r\n\r\nx"));
    }
};

KIV_TEST_MAIN(TestHttpData)
#include "tst_httpdata.moc"
