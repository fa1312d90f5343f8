/*
 * Implements three clients that fetch the same resource over TLS, through the same proxy.
 * OurClient and BareClient connect in their constructors, while QnamClient connects in its first
 * fetch(), which compare() spends on the warm-up. After that, each fetch() times one request and
 * its reply on a connection that is already open, and compares the body once the clock has
 * stopped.
 */
#include "benchmarks/networkclients.h"

#include <QNetworkProxy>
#include <QNetworkReply>
#include <QRandomGenerator>

namespace bench {
namespace {

// Limits the waiting while a client is set up. fetch() itself waits without a limit.
constexpr int ConnectTimeoutMs = 30'000;

QByteArray randomBytes(int size)
{
    // The default seed is fixed, so a size gives the same bytes in each run.
    QRandomGenerator random;
    QByteArray bytes(size, Qt::Uninitialized);
    std::generate(bytes.begin(), bytes.end(), [&random] { return char(random()); });
    return bytes;
}

QByteArray proxyAuthorization(const NetworkPermission &way)
{
    // Basic authentication: name and password joined by a colon, then encoded as Base64.
    return "Basic " + (way.proxyUserName + ':' + way.proxyPassword).toUtf8().toBase64();
}

QSslConfiguration trusting(const sim::CertificateAuthority &authority)
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    // Replaces the system's authorities, so that a certificate is accepted only if this one has
    // issued it.
    configuration.setCaCertificates({authority.certificate()});
    return configuration;
}

} // namespace

// The reply is made from the body, which therefore has to be declared before it. The size alone
// makes the path, as in /files/200, so two resources of one size would share theirs.
Resource::Resource(int size)
    : path("/files/" + QByteArray::number(size))
    , body(randomBytes(size))
    , reply(sim::Reply::ok(body, {"Content-Type: application/octet-stream", "Server: backend",
                                  "Date: Thu, 01 Jan 2026 12:00:00 GMT", "Connection: keep-alive"}))
{
}

// Keeps a reference to a connection made by the rig's services, so the rig has to outlive this
// client.
OurClient::OurClient(test::OnlineRig &rig)
    : m_connection(*rig.services->createConnection(OffboardServices::LanguageList))
{
    // An optional tells a reply with an empty body from no reply at all, which is what fetch()
    // waits for.
    connect(&m_connection, &HttpBackendClient::replyReceived, this,
            [this](const HttpData &reply) { m_body = reply.body(); });
    m_connection.connectToBackend();
    require(m_connection.waitForConnected(ConnectTimeoutMs), "our client connects");
}

HttpData OurClient::requestFor(const Resource &resource) const
{
    return m_connection.createHttpRequest(HttpMethod::Get, resource.path);
}

Cost OurClient::fetch(const Resource &resource)
{
    const Cost cost = timed([&] {
        m_connection.sendRequest(requestFor(resource));
        waitUntil([this] { return m_body.has_value(); });
    });
    // Taking the body out also resets m_body. If it stayed, the next fetch() would stop its clock
    // at once, with the old reply.
    require(std::exchange(m_body, {}) == resource.body, "our client gets the body");
    return cost;
}

// Goes through the steps by hand: connect to the proxy, ask it for a tunnel, start TLS inside
// that, and send the request once to learn the length of the reply.
BareClient::BareClient(const test::OnlineRig &rig, const QByteArray &request,
                       const Resource &resource)
    : m_request(request)
    , m_body(resource.body)
{
    const NetworkPermission &way = rig.permission;
    // The socket talks to the proxy directly and writes CONNECT itself, so Qt must not put another
    // proxy in between.
    m_socket.setProxy(QNetworkProxy::NoProxy);
    m_socket.connectToHost(way.proxyAddress, way.proxyPort);
    m_socket.write("CONNECT " + way.urlHost.toUtf8() + ':' + QByteArray::number(way.urlPort)
                   + " HTTP/1.1\r\nProxy-Authorization: " + proxyAuthorization(way) + "\r\n\r\n");
    // The proxy's answer is read out completely before TLS takes over the same connection.
    require(m_socket.waitForReadyRead(ConnectTimeoutMs)
                && m_socket.readAll().startsWith("HTTP/1.1 200"),
            "the bare socket gets a tunnel");

    m_socket.setSslConfiguration(trusting(rig.authority));
    // The socket was connected to the proxy's address, but the certificate is checked against the
    // name of the server behind it.
    m_socket.setPeerVerifyName(way.urlHost);
    m_socket.startClientEncryption();
    require(m_socket.waitForEncrypted(ConnectTimeoutMs), "the bare socket is encrypted");

    // The server's headers keep their length from one reply to the next: even its date does.
    m_socket.write(m_request);
    QByteArray reply;
    int headerEnd = -1;
    // The reply may come in several parts. If the blank line is found at 146, the headers end at
    // 150, and a body of 200 bytes is complete at 350. Until then headerEnd stays -1 or the size
    // is too small.
    while (headerEnd < 0 || reply.size() < headerEnd + m_body.size()) {
        require(m_socket.waitForReadyRead(ConnectTimeoutMs), "the bare socket gets a first reply");
        reply += m_socket.readAll();
        headerEnd = reply.indexOf("\r\n\r\n");
        if (headerEnd >= 0)
            headerEnd += 4;
    }
    // fetch() counts on this length for each later reply: with a shorter one it would wait for
    // bytes that never come.
    m_replySize = reply.size();
    require(reply.endsWith(m_body), "the bare socket gets the body");
}

Cost BareClient::fetch()
{
    QByteArray reply;
    qint64 received = 0;
    // Each part goes behind those before it, and never more is read than the expected reply has
    // room for.
    const auto reader = QObject::connect(&m_socket, &QIODevice::readyRead, [&] {
        received += m_socket.read(reply.data() + received, reply.size() - received);
    });
    const Cost cost = timed([&] {
        // On the clock, since the memory for the reply is part of fetching it.
        reply.resize(m_replySize);
        m_socket.write(m_request);
        waitUntil([&] { return received == reply.size(); });
    });
    // The reader refers to local variables, so it must not be called after this function has
    // returned.
    QObject::disconnect(reader);
    require(reply.startsWith("HTTP/1.1 200 ") && reply.endsWith(m_body),
            "the bare socket gets the reply");
    return cost;
}

QnamClient::QnamClient(const test::OnlineRig &rig, const QMap<QByteArray, QByteArray> &headers)
{
    const NetworkPermission &way = rig.permission;
    QNetworkProxy proxy(QNetworkProxy::HttpProxy, way.proxyAddress, way.proxyPort);
    // Sent to the proxy with the request for the tunnel, as the bare socket does, and not to the
    // server.
    proxy.setRawHeader("Proxy-Authorization", proxyAuthorization(way));
    m_manager.setProxy(proxy);
    m_server = QString("https://%1:%2").arg(way.urlHost).arg(way.urlPort);
    m_request.setSslConfiguration(trusting(rig.authority));
    // These are our client's extra headers, so that both ask the server for the same.
    for (auto header = headers.begin(); header != headers.end(); ++header)
        m_request.setRawHeader(header.key(), header.value());
}

Cost QnamClient::fetch(const Resource &resource)
{
    m_request.setUrl(m_server.resolved(QUrl(resource.path)));
    QByteArray body;
    const Cost cost = timed([&] {
        // Deleted on the clock, as part of the request. waitUntil() has returned by then, so no
        // signal of the reply is still being handled and deleteLater() is not needed.
        const std::unique_ptr<QNetworkReply> reply(m_manager.get(m_request));
        waitUntil([&] { return reply->isFinished(); });
        body = reply->readAll();
    });
    require(body == resource.body, "QNetworkAccessManager gets the body");
    return cost;
}

} // namespace bench
