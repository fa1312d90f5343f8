#pragma once

#include "simulator/network/certificateauthority.h"
#include "simulator/network/loopbackserver.h"
#include "simulator/network/onlineservice.h"

#include <QQueue>

namespace sim {

/// The online backend's server, on loopback. It records every request, and answers with the next
/// reply of its script or, when there is none, like the OnlineService. Thread-safe.
class Backend
{
public:
    using Handler = std::function<Reply(const Request &)>;

    /// It speaks plain HTTP until it has an identity.
    Backend();

    quint16 port() const { return m_server.port(); }

    /// New connections speak TLS with this \a identity.
    void setIdentity(const Identity &identity);
    /// New connections are reset at once.
    void setRefusing(bool refusing);
    /// Replaces the OnlineService. The \a handler is called on the server's thread.
    void setHandler(const Handler &handler);
    /// Adds the \a reply to the script.
    void enqueue(const Reply &reply);

    /// Lets the stalled replies go on.
    void resume();
    /// Sends the \a reply on every open connection, whether a request is complete or not.
    void send(const Reply &reply);
    void closeConnections() { send(Reply().thenClose()); }

    /// The whole requests so far.
    QList<Request> requests() const;
    /// Every byte so far, decrypted, also of requests that are not whole.
    QByteArray receivedBytes() const;
    /// Forgets both, for those who run for a long time.
    void clearRecords();
    int acceptedConnections() const;
    int openConnections() const;

private:
    class Connection;

    void accept(qintptr descriptor, QObject *parent);
    Reply answer(const Request &request);

    std::optional<Identity> m_identity;
    bool m_refusing = false;
    Handler m_handler = OnlineService::answer;
    QQueue<Reply> m_script;
    QList<Request> m_requests;
    QByteArray m_receivedBytes;
    int m_acceptedConnections = 0;
    QList<Connection *> m_connections;
    LoopbackServer m_server;
};

} // namespace sim
