#pragma once

#include <QByteArrayList>
#include <QTemporaryFile>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace test {

/// Ends the program a few seconds after its first failed test function, on a thread of its own.
///
/// Qt Test goes on with the next function after a failure, and a function that comes after a
/// fault may wait a minute for what the fault keeps from coming, or block for ever. Qt Test tells
/// only its loggers of a failure, so this adds one that writes into a file, and reads it. The
/// grace lets the failed function take its rigs down and show what they have to say.
class FailureWatch
{
    Q_DISABLE_COPY(FailureWatch)

public:
    /// Adds the logger to the \a arguments of Qt Test, unless they choose an output in a way that
    /// cannot be combined with a second one; the watch is then off.
    explicit FailureWatch(QByteArrayList &arguments);
    ~FailureWatch();

    /// Call once Qt Test has opened its loggers: the file then needs no name, which a program
    /// that ends here would leave behind.
    void loggersOpened();

private:
    void watch();

    QTemporaryFile m_log;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_done = false;
    std::thread m_watcher;
};

} // namespace test
