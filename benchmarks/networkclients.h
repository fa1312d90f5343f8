#pragma once

#include "benchmarks/measure.h"
#include "support/onlinerig.h"

#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QSslSocket>

namespace bench {

/// A resource of the backend: a body of random bytes.
struct Resource
{
    explicit Resource(int size);

    const QByteArray path;
    const QByteArray body;
    const sim::Reply reply;
};

// Three ways to fetch a resource. Each keeps one connection through the proxy, waits in the event
// loop, and stops the clock when the whole body is at hand.

/// Builds each request and parses each reply, as the library's own users do.
class OurClient : public QObject
{
public:
    explicit OurClient(test::OnlineRig &rig);

    HttpBackendClient &connection() const { return m_connection; }
    HttpData requestFor(const Resource &resource) const;
    Cost fetch(const Resource &resource);

private:
    HttpBackendClient &m_connection;
    std::optional<QByteArray> m_body;
};

/// Knows no HTTP: it writes finished bytes, and reads as many as the first reply has had.
class BareClient
{
public:
    /// Makes the \a request for the \a resource once, to learn how long each reply is.
    BareClient(const test::OnlineRig &rig, const QByteArray &request, const Resource &resource);

    Cost fetch();

private:
    QSslSocket m_socket;
    const QByteArray m_request;
    const QByteArray m_body;
    qint64 m_replySize = 0;
};

class QnamClient
{
public:
    /// It sends the \a headers with every request.
    QnamClient(const test::OnlineRig &rig, const QMap<QByteArray, QByteArray> &headers);

    Cost fetch(const Resource &resource);

private:
    QNetworkAccessManager m_manager;
    QNetworkRequest m_request;
    QUrl m_server;
};

} // namespace bench
