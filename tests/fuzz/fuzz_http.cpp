// An input is an HTTP message, which may be a multipart one.

#include "fuzz/fuzzer.h"
#include "services/network/httpmultipart.h"

namespace {

/// Nothing that was received may add a line to what is passed on.
void checkHeaderLines(const HttpData &message)
{
    // If the carriage returns, the line feeds and the pairs are equally many, none of them stands
    // alone: "a\r\nb\n" has two line feeds but one pair, and fails.
    const QByteArray header = message.toRawHeader();
    const int lines = header.count("\r\n");
    KIV_REQUIRE(header.count('\r') == lines && header.count('\n') == lines);
    KIV_REQUIRE(!header.contains('\0'));
    // The first blank line has to be the one that ends the header. An earlier one would turn the
    // remaining headers into body.
    KIV_REQUIRE(header.indexOf("\r\n\r\n") == header.size() - 4);
    // The 2 covers the start line and the closing blank line; each header and each cookie may add
    // one more. A request with a single header has three line ends.
    KIV_REQUIRE(lines <= 2 + message.headers.size() + message.cookies.size());
}

// Needs a message whose body is complete and is the tail of the input, which feed() checks first.
void checkRoundTrip(const HttpData &message, const QByteArray &input)
{
    // Stray bytes are left out, a request's cookies become a header, and a status line that has no
    // reason loses the blank in front of it.
    const QByteArray head = input.chopped(message.rawBody.size());
    // The version, as in HTTP/1.1, takes eight characters. Behind it " 200 OK" has two blanks and
    // is compared, while " 200" has one and is skipped.
    if (head.contains('\0') || head.count('\r') != head.count("\r\n")
        || (message.method != HttpMethod::None && !message.cookies.isEmpty())
        || (message.method == HttpMethod::None && message.statusLine.mid(8).count(' ') < 2)) {
        return;
    }
    const HttpData again = HttpData::fromRawData(message.toRawData());
    KIV_REQUIRE(again == message && again.cookies == message.cookies && again.bodyComplete);
}

/// Whatever data was received in parts can be sent in parts.
void checkPartsRoundTrip(const HttpMultiPart &received)
{
    HttpMultiPart sent;
    for (const HttpMultiPart::HttpPart &part : received.parts) {
        // Data that holds the new boundary would be cut in two there, so such a part is left out.
        // The result is therefore compared with sent and not with received.
        if (!part.data.contains(sent.boundaryText))
            sent.parts.append({sent.contentPartHeader("part", {}), part.data});
    }
    // The last chunk, of size 0, is added here by hand, because partsToRawData() supplies the
    // chunks before it.
    const auto [ok, again] = HttpMultiPart::fromData(HttpData::fromRawData(
        "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nContent-Type: multipart/form-data; "
        + sent.contentBoundary() + "\r\n\r\n" + sent.partsToRawData() + "0\r\n\r\n"));
    // This has to hold for no parts at all, too. Only the data is compared below, since all parts
    // were given the same new header.
    KIV_REQUIRE(ok && again.parts.size() == sent.parts.size());
    for (int i = 0; i < sent.parts.size(); ++i)
        KIV_REQUIRE(again.parts.at(i).data == sent.parts.at(i).data);
}

void checkParts(const HttpData &message)
{
    const auto [ok, multiPart] = HttpMultiPart::fromData(message);
    if (!ok) {
        // A failure must not hand out the parts read before it.
        KIV_REQUIRE(multiPart.parts.isEmpty());
        return;
    }
    for (const HttpMultiPart::HttpPart &part : multiPart.parts) {
        // The lines are dropped. The calls just have to cope with headers that are absent or
        // malformed.
        part.headers.get<HttpHeaderContentType>().toLine();
        part.headers.get<HttpHeaderContentDisposition>().toLine();
    }
    multiPart.getParts("result");
    checkPartsRoundTrip(multiPart);
}

QByteArray deflated(const QByteArray &data)
{
    // qCompress() puts the uncompressed size in four bytes in front. Without them a plain zlib
    // stream is left, which is what the deflate encoding of HTTP means.
    return qCompress(data).mid(sizeof(quint32));
}

} // namespace

void fuzz::feed(const QByteArray &input)
{
    const HttpData message = HttpData::fromRawData(input);
    // A blank line alone decides this, whatever the lines before it look like.
    KIV_REQUIRE(message.headerComplete == input.contains("\r\n\r\n"));
    KIV_REQUIRE(input.endsWith(message.rawBody));
    // Removing the chunk framing can only shorten a body: the 12 bytes of "2\r\nhi\r\n0\r\n\r\n"
    // become 2.
    KIV_REQUIRE(HttpData::unchunkHttpBody(message).size() <= message.rawBody.size());
    checkHeaderLines(message);

    const std::optional<QByteArray> body = message.decodedBody();
    // Without a content encoding, missing chunks are the one reason for which decoding may fail.
    // With one, even a complete body can be undecodable, so nothing is required then.
    if (message.chunked && !message.hasHeader("Content-Encoding"))
        KIV_REQUIRE(body.has_value() == message.bodyComplete);
    if (message.bodyComplete)
        checkRoundTrip(message, input);
    checkParts(message);
}

QByteArrayList fuzz::seeds()
{
    const QByteArray ok = "HTTP/1.1 200 OK\r\n";
    const QByteArray multipart = "Content-Type: multipart/form-data; boundary=b\r\n";
    // One gzip member of 21 bytes. The seed sends it twice, hence its Content-Length of 42, so a
    // second member follows the end of the first.
    const QByteArray gzip = test::bytes("1F8B0800 00000000 0003 4B0400 43BEB7E8 01000000");
    return {
        "POST /a?b=c HTTP/1.1\r\nHost: h\r\nContent-Length: 2\r\nSet-Cookie: a=b; Path=/\r\n\r\nhi",
        "GET / HTTP/1.1\r\nCookie: a=b\r\nProxy-Authorization: Basic YTpi\r\n\r\n",
        ok + "Set-Cookie: a=b\r\nTransfer-Encoding: chunked\r\n\r\n"
            + "2\r\nhi\r\nA\r\n0123456789\r\n0\r\nTrailer: t\r\n\r\n",
        ok + "Content-Encoding: gzip\r\nContent-Length: 42\r\n\r\n" + gzip + gzip,
        ok + multipart + "\r\n--b\r\n"
            + "Content-Disposition: form-data; name=\"result\"; paramName=\"p\"; fileName=\"f\"\r\n"
            + "Content-Type: application/json; charset=utf-8\r\n\r\n{}\r\n--b\r\n"
            + "Transfer-Encoding: chunked\r\n\r\n1\r\na\r\n0\r\n\r\n\r\n--b\r\n"
            + "Content-Encoding: deflate\r\n\r\n" + deflated("data") + "\r\n--b--\r\n",
        ok + multipart + "Content-Encoding: deflate\r\n\r\n"
            + deflated("--b\r\nA: b\r\n\r\ndata\r\n--b--"),
    };
}
