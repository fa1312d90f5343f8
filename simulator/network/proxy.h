#pragma once

#include "simulator/network/loopbackserver.h"
#include "simulator/network/request.h"

namespace sim {

/// The proxy of the vehicle's data connection, on loopback. Thread-safe.
///
/// It checks the first request of a connection: 403 for a wrong source port, 407 for wrong
/// credentials. Then it tunnels a CONNECT, or passes plain requests on as they are. Every host
/// name stands for this machine, so only the port selects the backend.
class Proxy
{
public:
    /// It lets everybody in until it is told otherwise.
    Proxy();

    quint16 port() const { return m_server.port(); }

    void requireCredentials(const QString &user, const QString &password);
    void requireSourcePorts(quint16 low, quint16 high);
    /// What it says when a tunnel stands. With an empty \a reply it leaves the client waiting.
    void setTunnelReply(const QByteArray &reply);

    /// While \a holding, the client's side of a tunnel whose backend has closed stays open until
    /// the client closes it.
    void setHoldingTunnels(bool holding);

    /// Resets the connection from \a sourcePort. A backend's reset is passed on as a plain close.
    void resetConnectionFrom(quint16 sourcePort);

    /// The header of each connection's first request, admitted or not.
    QList<Request> requests() const;
    void clearRecords();

private:
    class Connection;

    int statusFor(const Request &request) const;

    QByteArray m_authorization;
    quint16 m_lowestSourcePort = 0;
    quint16 m_highestSourcePort = 0xFFFF;
    QByteArray m_tunnelReply = "HTTP/1.1 200 Connection established\r\n\r\n";
    bool m_holdingTunnels = false;
    QList<Request> m_requests;
    int m_acceptedConnections = 0;
    QList<Connection *> m_connections;
    LoopbackServer m_server;
};

} // namespace sim
