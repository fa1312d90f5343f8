#pragma once

#include <QTcpServer>
#include <QThread>

#include <functional>
#include <future>

namespace sim {

/// Listens on a free loopback port, on a thread of its own, because the library blocks its thread
/// while it waits for a peer. Make it the last member of its owner, so that it stops first.
class LoopbackServer
{
public:
    /// Takes over a new connection, on the server's thread. What it creates belongs to \a parent.
    using Acceptor = std::function<void(qintptr descriptor, QObject *parent)>;

    explicit LoopbackServer(Acceptor acceptor);
    ~LoopbackServer();

    quint16 port() const { return m_port; }

    /// Runs \a function on the server's thread and returns its result.
    template<typename Function>
    auto run(Function function) const
    {
        if (QThread::currentThread() == &m_thread)
            return function();

        std::packaged_task<decltype(function())()> task(function);
        auto result = task.get_future();
        QMetaObject::invokeMethod(
            m_listener, [&task] { task(); }, Qt::BlockingQueuedConnection);
        return result.get();
    }

private:
    QThread m_thread;
    QTcpServer *const m_listener;
    quint16 m_port = 0;
};

/// Ends the connection with a reset instead of an orderly close.
void resetConnection(QAbstractSocket &socket);

} // namespace sim
