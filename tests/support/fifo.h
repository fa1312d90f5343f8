#pragma once

#include <QString>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace test {

/// A FIFO without a writer at the head unit's fixed \a path, where a file is expected.
///
/// A reader that waits for a writer would hold the test for ever. So from a second after it is
/// made, this FIFO lets every waiting reader go, as a writer that comes and leaves at once would:
/// the test then fails instead of hanging.
class Fifo
{
    Q_DISABLE_COPY(Fifo)

public:
    explicit Fifo(const QString &path);
    ~Fifo();

    /// Whether a reader was still waiting a second after the FIFO was made.
    bool heldAReader() const;

private:
    void watch();

    const QByteArray m_path;
    std::atomic<int> m_heldReaders{0};
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_done = false;
    std::thread m_watchdog;
};

/// A symbolic link to \a target at the head unit's fixed \a path.
void putLink(const QString &path, const QString &target);

} // namespace test
