#include "simulator/network/backend.h"

#include <QSslSocket>
#include <QTimer>

namespace sim {
namespace {

constexpr int SplitPauseMs = 10;

} // namespace

class Backend::Connection : public QSslSocket
{
public:
    Connection(Backend &backend, qintptr descriptor, QObject *parent)
        : QSslSocket(parent)
        , m_backend(backend)
        , m_number(++backend.m_acceptedConnections)
    {
        setSocketDescriptor(descriptor);
        setSocketOption(LowDelayOption, 1);
        m_backend.m_connections.append(this);
        connect(this, &QIODevice::readyRead, this, &Connection::receive);
        connect(this, &QAbstractSocket::disconnected, this, [this] {
            m_backend.m_connections.removeOne(this);
            deleteLater();
        });
    }

    ~Connection() override { disconnect(this); }

    void encrypt(const Identity &identity)
    {
        setLocalCertificate(identity.certificate);
        setPrivateKey(identity.key);
        setPeerVerifyMode(VerifyNone);
        startServerEncryption();
    }

    void send(const Reply &reply)
    {
        m_outbox.enqueue(reply);
        if (m_outbox.size() == 1)
            proceed();
    }

    void carryOn()
    {
        if (std::exchange(m_stalled, false))
            proceed();
    }

private:
    void receive()
    {
        const QByteArray bytes = readAll();
        m_backend.m_receivedBytes += bytes;
        m_inbox += bytes;
        while (std::optional<Request> request = Request::takeFrom(m_inbox)) {
            request->connection = m_number;
            request->sourcePort = peerPort();
            send(m_backend.answer(*request));
        }
    }

    void proceed()
    {
        while (!m_outbox.isEmpty() && state() == ConnectedState) {
            if (m_outbox.head().pausePosition >= 0) {
                pauseWithin(m_outbox.head());
                return;
            }
            const Reply reply = m_outbox.dequeue();
            write(reply.bytes);
            end(reply.ending);
        }
    }

    void pauseWithin(Reply &reply)
    {
        const int position = std::exchange(reply.pausePosition, -1);
        write(reply.bytes.left(position));
        reply.bytes.remove(0, position);
        m_stalled = reply.stalls;
        if (!m_stalled)
            QTimer::singleShot(SplitPauseMs, this, &Connection::proceed);
    }

    void end(Reply::Ending ending)
    {
        if (ending == Reply::Close) {
            disconnectFromHost();
        } else if (ending == Reply::Reset) {
            flush();
            resetConnection(*this);
        }
    }

    Backend &m_backend;
    const int m_number;
    QByteArray m_inbox;
    QQueue<Reply> m_outbox;
    bool m_stalled = false;
};

Backend::Backend()
    : m_server([this](qintptr descriptor, QObject *parent) { accept(descriptor, parent); })
{
}

void Backend::setIdentity(const Identity &identity)
{
    m_server.run([&] { m_identity = identity; });
}

void Backend::setRefusing(bool refusing)
{
    m_server.run([&] { m_refusing = refusing; });
}

void Backend::setHandler(const Handler &handler)
{
    m_server.run([&] { m_handler = handler; });
}

void Backend::enqueue(const Reply &reply)
{
    m_server.run([&] { m_script.enqueue(reply); });
}

void Backend::resume()
{
    m_server.run([&] {
        for (Connection *connection : QList(m_connections))
            connection->carryOn();
    });
}

void Backend::send(const Reply &reply)
{
    m_server.run([&] {
        for (Connection *connection : QList(m_connections))
            connection->send(reply);
    });
}

QList<Request> Backend::requests() const
{
    return m_server.run([&] { return m_requests; });
}

QByteArray Backend::receivedBytes() const
{
    return m_server.run([&] { return m_receivedBytes; });
}

void Backend::clearRecords()
{
    m_server.run([&] {
        m_requests.clear();
        m_receivedBytes.clear();
    });
}

int Backend::acceptedConnections() const
{
    return m_server.run([&] { return m_acceptedConnections; });
}

int Backend::openConnections() const
{
    return m_server.run([&] { return m_connections.size(); });
}

void Backend::accept(qintptr descriptor, QObject *parent)
{
    auto *connection = new Connection(*this, descriptor, parent);
    if (m_refusing)
        resetConnection(*connection);
    else if (m_identity)
        connection->encrypt(*m_identity);
}

Reply Backend::answer(const Request &request)
{
    m_requests.append(request);
    return m_script.isEmpty() ? m_handler(request) : m_script.dequeue();
}

} // namespace sim
