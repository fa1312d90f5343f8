#include "simulator/network/loopbackserver.h"

#include <QNetworkProxy>

#include <sys/socket.h>

namespace sim {
namespace {

class Listener : public QTcpServer
{
public:
    explicit Listener(LoopbackServer::Acceptor acceptor)
        : m_acceptor(std::move(acceptor))
    {
        setProxy(QNetworkProxy::NoProxy);
    }

private:
    void incomingConnection(qintptr descriptor) override { m_acceptor(descriptor, this); }

    const LoopbackServer::Acceptor m_acceptor;
};

} // namespace

LoopbackServer::LoopbackServer(Acceptor acceptor)
    : m_listener(new Listener(std::move(acceptor)))
{
    m_listener->moveToThread(&m_thread);
    // Not deleteLater(), which does nothing once the application object is gone.
    QObject::connect(&m_thread, &QThread::finished, [this] { delete m_listener; });
    m_thread.start();
    m_port = run([this] {
        if (!m_listener->listen(QHostAddress::LocalHost))
            qFatal("Cannot listen on loopback: %s", qPrintable(m_listener->errorString()));
        return m_listener->serverPort();
    });
}

LoopbackServer::~LoopbackServer()
{
    m_thread.quit();
    m_thread.wait();
}

void resetConnection(QAbstractSocket &socket)
{
    const linger resetOnClose{1, 0};
    setsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_LINGER, &resetOnClose,
               sizeof resetOnClose);
    socket.abort();
}

} // namespace sim
