#include "simulator/network/proxy.h"

#include "simulator/network/reply.h"

#include <QNetworkProxy>
#include <QTcpSocket>

namespace sim {
namespace {

enum Status { Admitted = 200, Forbidden = 403, WrongCredentials = 407, Unreachable = 503 };

} // namespace

class Proxy::Connection : public QObject
{
public:
    Connection(Proxy &proxy, qintptr descriptor, QObject *parent)
        : QObject(parent)
        , m_proxy(proxy)
        , m_number(++proxy.m_acceptedConnections)
    {
        m_client.setSocketDescriptor(descriptor);
        m_client.setSocketOption(QAbstractSocket::LowDelayOption, 1);
        m_proxy.m_connections.append(this);
        m_backend.setProxy(QNetworkProxy::NoProxy);
        connect(&m_client, &QIODevice::readyRead, this, &Connection::receive);
        connect(&m_client, &QAbstractSocket::disconnected, this, [this] { end(m_backend); });
        connect(&m_backend, &QAbstractSocket::disconnected, this, [this] {
            if (!m_proxy.m_holdingTunnels)
                end(m_client);
        });
        connect(&m_backend, &QIODevice::readyRead, this, [this] { relay(m_backend, m_client); });
    }

    ~Connection() override
    {
        m_client.disconnect(this);
        m_backend.disconnect(this);
        m_proxy.m_connections.removeOne(this);
    }

    void resetIfFrom(quint16 sourcePort)
    {
        if (m_client.peerPort() == sourcePort)
            resetConnection(m_client);
    }

private:
    static void relay(QTcpSocket &from, QTcpSocket &to)
    {
        const QByteArray bytes = from.readAll();
        if (to.state() == QAbstractSocket::ConnectedState)
            to.write(bytes);
    }

    void receive()
    {
        if (m_hasRequest) {
            relay(m_client, m_backend);
            return;
        }

        std::optional<Request> request =
            Request::peekHead(m_client.peek(m_client.bytesAvailable()));
        if (!request)
            return;
        m_hasRequest = true;
        request->connection = m_number;
        request->sourcePort = m_client.peerPort();
        m_proxy.m_requests.append(*request);
        serve(*request);
    }

    void serve(const Request &request)
    {
        const bool isTunnel = request.method == "CONNECT";
        int status = m_proxy.statusFor(request);
        if (status == Admitted && !reach(isTunnel ? request.target : request.header("Host")))
            status = Unreachable;
        if (status != Admitted) {
            m_client.write(Reply::status(status).bytes);
            m_client.disconnectFromHost();
            return;
        }

        if (isTunnel) {
            m_client.skip(request.head.size());
            m_client.write(m_proxy.m_tunnelReply);
        }
        relay(m_client, m_backend);
    }

    bool reach(const QByteArray &endpoint)
    {
        m_backend.connectToHost(QHostAddress::LocalHost,
                                endpoint.split(':').constLast().toUShort());
        if (!m_backend.waitForConnected())
            return false;
        m_backend.setSocketOption(QAbstractSocket::LowDelayOption, 1);
        return true;
    }

    /// One side has gone. The \a other one still gets what is on its way.
    void end(QTcpSocket &other)
    {
        if (other.state() == QAbstractSocket::UnconnectedState)
            deleteLater();
        else
            other.disconnectFromHost();
    }

    Proxy &m_proxy;
    const int m_number;
    QTcpSocket m_client;
    QTcpSocket m_backend;
    bool m_hasRequest = false;
};

Proxy::Proxy()
    : m_server(
        [this](qintptr descriptor, QObject *parent) { new Connection(*this, descriptor, parent); })
{
}

void Proxy::requireCredentials(const QString &user, const QString &password)
{
    m_server.run([&] { m_authorization = "Basic " + (user + ':' + password).toUtf8().toBase64(); });
}

void Proxy::requireSourcePorts(quint16 low, quint16 high)
{
    m_server.run([&] {
        m_lowestSourcePort = low;
        m_highestSourcePort = high;
    });
}

void Proxy::setTunnelReply(const QByteArray &reply)
{
    m_server.run([&] { m_tunnelReply = reply; });
}

void Proxy::setHoldingTunnels(bool holding)
{
    m_server.run([&] { m_holdingTunnels = holding; });
}

void Proxy::resetConnectionFrom(quint16 sourcePort)
{
    m_server.run([&] {
        for (Connection *connection : qAsConst(m_connections))
            connection->resetIfFrom(sourcePort);
    });
}

QList<Request> Proxy::requests() const
{
    return m_server.run([&] { return m_requests; });
}

void Proxy::clearRecords()
{
    m_server.run([&] { m_requests.clear(); });
}

int Proxy::statusFor(const Request &request) const
{
    if (request.sourcePort < m_lowestSourcePort || request.sourcePort > m_highestSourcePort)
        return Forbidden;
    if (!m_authorization.isEmpty() && request.header("Proxy-Authorization") != m_authorization)
        return WrongCredentials;
    return Admitted;
}

} // namespace sim
