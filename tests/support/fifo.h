#pragma once

#include <QString>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace test {

/// A FIFO without a writer (or, for \a Fifo::Output, without a reader) at the head unit's fixed
/// \a path, where a file is expected.
///
/// A reader that waits for a writer would hold the test for ever, and a writer that waits for a
/// reader too. So from a second after it is made, this FIFO lets every waiting reader go, as a
/// writer that comes and leaves at once would; an output FIFO takes in all that is written to it
/// instead. The test then fails instead of hanging.
class Fifo
{
    Q_DISABLE_COPY(Fifo)

public:
    enum Use { Input, Output };

    explicit Fifo(const QString &path, Use use = Input);
    ~Fifo();

    /// Whether a reader was still waiting a second after the FIFO was made.
    bool heldAReader() const;
    /// Whether an output FIFO had a writer a second after it was made.
    bool heldAWriter() const { return m_held > 0; }

private:
    void watch();
    void releaseReaders();
    void releaseWriters();

    const QByteArray m_path;
    const Use m_use;
    std::atomic<int> m_held{0};
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_done = false;
    std::thread m_watchdog;
};

/// A symbolic link to \a target at the head unit's fixed \a path.
void putLink(const QString &path, const QString &target);

/// Calls \a call, named \a name, with \a what in place of the file at \a path: for "FIFO" a FIFO
/// of the \a use, else a link to the path \a what; with no \a path the call is to find \a what
/// itself. Says what went wrong: empty when the call refused, returning false, within a second,
/// and no FIFO waited for it. A call that does not return within 5 s ends the program.
QString failureToRefuse(const QString &path, const QString &what, Fifo::Use use, const char *name,
                        const std::function<bool()> &call);

} // namespace test
