/*
 * Checks how HttpMultiPart writes multipart bodies, parses them back and refuses broken ones, and
 * how the two header types it works with read and compare header lines. message() wraps raw bytes
 * in an HttpData, fromData() turns that into a success flag and a multipart object, and getParts()
 * selects from the result by name. Refusals are told apart by the logged warning, so a LogCapture
 * has to exist before the call under test.
 */
#include "services/network/httpmultipart.h"
#include "support/kivtest.h"

using namespace test;

namespace {

using Disposition = HttpHeaderContentDisposition;
using Part = HttpMultiPart::HttpPart;

const QByteArray FormData = "multipart/form-data; boundary=abc";

// A null content type leaves the header out altogether, which is how the "no type" row gets its
// message.
HttpData message(const QByteArray &body, const QByteArray &contentType = FormData)
{
    HttpData message;
    if (!contentType.isNull())
        message.headers.insert("Content-Type", contentType);
    message.rawBody = body;
    return message;
}

// qCompress() puts the uncompressed length in four bytes before the zlib stream, and mid(4) drops
// them, as a deflate body does not carry them. The CRLF at the end belongs to the delimiter that
// the caller appends next.
QByteArray deflatedPart(const QByteArray &data)
{
    return "--abc\r\nContent-Encoding: deflate\r\n\r\n" + qCompress(data, 1).mid(4) + "\r\n";
}

} // namespace

class TestHttpMultiPart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void writesPartsAsOneChunk()
    {
        HttpMultiPart multiPart;
        multiPart.boundaryText = "B";
        // The line break inside the value has to vanish on writing, or "X: forged" would become a
        // header of its own.
        multiPart.headers.values = {{"b", "2"}, {"A", "1\r\nX: forged"}};
        multiPart.parts = {{{{{"H", "v"}}}, "data"}, {}};

        QCOMPARE(multiPart.headerToRawData(), "A: 1X: forged\r\nb: 2\r\n\r\n");
        // The hexadecimal size counts from the CRLF before the first delimiter through the one
        // behind "--B--": 7 + 6 + 2 + 4 + 7 + 2 + 7 + 2 = 37 = 0x25. The last CRLF ends the chunk
        // and is not counted.
        QCOMPARE(multiPart.partsToRawData(),
                 "25\r\n\r\n--B\r\nH: v\r\n\r\ndata\r\n--B\r\n\r\n\r\n--B--\r\n\r\n");
        QCOMPARE(multiPart.sizeBlock(26), "1a\r\n\r\n");
        QCOMPARE(multiPart.sizeBlock(-1), "");

        // clear() keeps the boundary: the body without parts still holds "--B--", which makes 9
        // bytes with its two line breaks.
        multiPart.clear();
        QCOMPARE(multiPart.headerToRawData(), "\r\n");
        QCOMPARE(multiPart.partsToRawData(), "9\r\n\r\n--B--\r\n\r\n");
    }

    void parsesAndSelectsParts()
    {
        // The data holds a blank line, the beginning of a delimiter and a CRLF at its end. Just
        // the one CRLF directly before the real delimiter may be cut off.
        const QByteArray binary = bytes("00 FF 0D0A 0D0A '--ab' 0D0A");
        const auto [ok, multiPart] = HttpMultiPart::fromData(
            message("preamble\r\n"
                    "--abc\r\nContent-Disposition: form-data; name=\"a\"\r\n"
                    "CONTENT-TYPE: Text/Plain; Charset=UTF-8\r\n\r\nhello\r\n"
                    "--abc\r\ncontent-disposition: form-data; name=\"A\"\r\n\r\nother\r\n"
                        + deflatedPart("packed")
                        + "--abc\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\n" + binary
                        + "\r\n--abc--epilogue --abc",
                    " MULTIPART/FORM-DATA;  BOUNDARY=abc "));

        QVERIFY(ok);
        QCOMPARE(multiPart.boundaryText, "abc");
        QVERIFY(multiPart.headers.values.isEmpty());
        QCOMPARE(multiPart.parts.size(), 4);
        QCOMPARE(multiPart.parts[2].data, "packed");

        // Capturing starts after the parse, so the single expected warning comes from getParts(),
        // which meets the deflated part without a disposition and goes on.
        const LogCapture log;
        const QList<Part> named = multiPart.getParts("a");
        QCOMPARE(log.lines(QtWarningMsg),
                 QStringList("H HttpMultiPart::HttpHeaders::get() const [with H = "
                             "HttpHeaderContentDisposition] Could not find header "
                             "\"Content-Disposition\""));
        // Names are matched with their case, so the part named "A" is left out.
        QCOMPARE(named.size(), 2);
        QCOMPARE(named[0].data, "hello");
        QCOMPARE(named[0].headers.get<HttpHeaderContentType>().toLine(),
                 "Text/Plain; charset=UTF-8");
        // Header names from a parsed message are expected in lower case, while the values stay as
        // they were sent.
        QCOMPARE(named[1], (Part{{{{"content-disposition", "form-data; name=\"a\""}}}, binary}));
        QVERIFY(multiPart.getParts("").isEmpty());
    }

    void partWithoutHeaderIsEmpty()
    {
        const LogCapture log;
        const auto [ok, multiPart] = HttpMultiPart::fromData(
            message("--abc\r\n\r\ndata\r\n--abc\r\n--abc\r\nH: v\r\n\r\nlast\r\n--abc--"));

        QVERIFY(ok);
        // Without a header line the text "data" is dropped and its part stays empty, as does the
        // part between two adjacent delimiters. Neither makes the message invalid.
        QCOMPARE(multiPart.parts, (QList<Part>{{}, {}, {{{{"h", "v"}}}, "last"}}));
    }

    void refusesMalformedMessage_data()
    {
        QTest::addColumn<HttpData>("input");
        QTest::addColumn<QString>("warning");

        // Captured lines begin with the full signature of fromData(), so changing its parameters
        // or return type means changing this prefix too.
        const QString name = "static std::pair<bool, HttpMultiPart> HttpMultiPart::fromData(const "
                             "HttpData&) ";
        const QString decodeLimit = name + "The parts decode to more than 67108864 bytes";
        const QString lineLimit = name + "The parts have more than 65536 header lines";
        const QByteArray part = "--abc\r\nH: v\r\n\r\ndata";
        const QByteArray body = part + "\r\n--abc--";
        QTest::newRow("no type") << message(body, {})
                                 << name + "Could not find content-type header";
        QTest::newRow("no space")
            << message(body, "multipart/form-data;boundary=abc")
            << name + R"(Invalid content-type header "multipart/form-data;boundary=abc")";
        QTest::newRow("type inside another")
            << message(body, "x-" + FormData)
            << name + R"(Invalid content-type header "x-multipart/form-data; boundary=abc")";
        QTest::newRow("blank boundary")
            << message(body, "multipart/form-data; boundary= ")
            << name + "Could not extract boundary from multipart content type header";
        QTest::newRow("quoted boundary")
            << message(body, "multipart/form-data; boundary=\"abc\"")
            << name + "Searching from position 0 could not find a boundary";
        // Position 7 is just behind "--abc\r\n", where the search for the next delimiter starts.
        QTest::newRow("never closed")
            << message(part) << name + "Searching from position 7 could not find a boundary";
        QTest::newRow("cut behind a delimiter")
            << message(part + "\r\n--abc") << "Boundary is not directly followed by CRLF";
        QTest::newRow("delimiter inside a line")
            << message(part + "--abc--")
            << name + "Boundary at position 19 is not directly prepended by CRLF";
        // 65 parts of 1 MiB pass the limit of 67108864 bytes, which is 64 MiB, although the
        // compressed message is small.
        QTest::newRow("parts that inflate without end")
            << message(deflatedPart(QByteArray(1 << 20, 'x')).repeated(65) + "--abc--")
            << decodeLimit;
        // chopped(3) takes off the CRLF and the last checksum byte of the zlib stream, so a part
        // yields its 1 MiB before it fails. That output has to count towards the limit as well.
        QTest::newRow("parts that inflate and then fail") << message(
            (deflatedPart(QByteArray(1 << 20, 'x')).chopped(3) + "\r\n").repeated(65) + "--abc--")
                                                          << decodeLimit;
        // These parts have no header lines, so the limit has to count the parts themselves: 65537
        // is one too many.
        QTest::newRow("parts without end")
            << message(QByteArray("--abc\r\n").repeated(65537) + "--abc--") << lineLimit;
        QTest::newRow("headers without end")
            << message("--abc\r\n" + QByteArray("a:\r\n").repeated(65537) + "\r\n\r\n--abc--")
            << lineLimit;
        // A search that compares the whole boundary at each position would not end in time.
        const QByteArray dashes(1 << 20, '-');
        // The delimiter is "--x" and 1 MiB of dashes, the body 4 MiB of dashes, so the x is the
        // one byte that differs at any position.
        QTest::newRow("boundary that nearly matches everywhere")
            << message(dashes.repeated(4), "multipart/form-data; boundary=x" + dashes)
            << name + "Searching from position 0 could not find a boundary";
    }

    void refusesMalformedMessage()
    {
        QFETCH(HttpData, input);
        QFETCH(QString, warning);
        const LogCapture log;

        const auto [ok, multiPart] = HttpMultiPart::fromData(input);

        QVERIFY(!ok);
        QVERIFY(multiPart.parts.isEmpty());
        // A refused message must leave nothing half parsed behind, so the boundary is compared
        // with that of a fresh object.
        QCOMPARE(multiPart.boundaryText, HttpMultiPart().boundaryText);
        QVERIFY2(log.containsLine(QtWarningMsg, warning), qPrintable(log.text()));
    }

    void readsDisposition_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("rewritten");

        // Parameter names are read in any case and written in one spelling, and a semicolon inside
        // quotes does not end the value.
        QTest::newRow("every parameter") << R"( form-data;NAME="ä;" ;paramname="p"; filename="f")"
                                         << R"(form-data; name="ä;"; paramName="p"; fileName="f")";
        // Parameters are read in the order name, paramName, fileName: a name behind the fileName
        // is lost, but the line stays valid.
        QTest::newRow("out of order") << R"(form-data; fileName="f"; name="n")"
                                      << R"(form-data; fileName="f")";
        QTest::newRow("unquoted") << "form-data; name=n"
                                  << "form-data";
        QTest::newRow("untrimmed type") << R"(;inline ; name="n")"
                                        << R"(inline ; name="n")";
    }

    void readsDisposition()
    {
        QFETCH(QString, line);
        const Disposition disposition = Disposition::fromLine(line.toUtf8());
        QVERIFY(disposition.valid);
        QTEST(QString::fromUtf8(disposition.toLine()), "rewritten");
    }

    void refusesLineWithoutType()
    {
        const LogCapture log;
        QVERIFY(!Disposition::fromLine(";").valid);
        QVERIFY(!HttpHeaderContentType::fromLine("").valid);
        QVERIFY(log.contains(QtWarningMsg, "does not match expected format: \";\""));
        QCOMPARE(log.count(QtWarningMsg), 2);
    }

    void comparesWithWildcards()
    {
        const Disposition full("t", "n", "p", "f");
        // The other three fields stay equal in each round, so the changed field alone decides. An
        // empty field matches in either direction, and just when wildcards are on.
        for (auto field : {&Disposition::type, &Disposition::name, &Disposition::paramName,
                           &Disposition::fileName}) {
            Disposition other = full;
            other.*field = "";
            QVERIFY(full.compare(other, true) && other.compare(full, true));
            QVERIFY(!full.compare(other, false));
            other.*field = "x";
            QVERIFY(!full.compare(other, true));
        }
        QVERIFY(Disposition().compare({"", "", "", ""}, false));

        const HttpHeaderContentType text("text/plain", "utf-8");
        QVERIFY(text.compare({"text/plain", ""}, true));
        QVERIFY(!text.compare({"text/plain", ""}, false));
        QVERIFY(!text.compare({"text/html", ""}, true));
    }
};

KIV_TEST_MAIN(TestHttpMultiPart)
#include "tst_httpmultipart.moc"
