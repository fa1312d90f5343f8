#include "support/fifo.h"

#include "platform/io/fileroot.h"
#include "support/deadline.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace test {

namespace {

QString madePath(const QString &path)
{
    const QString rooted = kiv::rootedPath(path);
    QDir().mkpath(QFileInfo(rooted).path());
    return rooted;
}

} // namespace

Fifo::Fifo(const QString &path, Use use)
    : m_path(QFile::encodeName(madePath(path)))
    , m_use(use)
{
    if (mkfifo(m_path.constData(), 0600) != 0)
        qFatal("Cannot make a FIFO at %s", qPrintable(path));
    m_watchdog = std::thread([this] { watch(); });
}

Fifo::~Fifo()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_done = true;
    }
    m_wake.notify_one();
    m_watchdog.join();
}

bool Fifo::heldAReader() const
{
    return m_held > 0;
}

void Fifo::watch()
{
    using namespace std::chrono_literals;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_wake.wait_for(lock, 1s, [this] { return m_done; }))
            return;
    }
    if (m_use == Input)
        releaseReaders();
    else
        releaseWriters();
}

namespace {

/// Whether \a descriptor is open on a FIFO; the code under test may have put a file in its place.
bool isFifo(int descriptor)
{
    struct stat status = {};
    return ::fstat(descriptor, &status) == 0 && S_ISFIFO(status.st_mode);
}

} // namespace

void Fifo::releaseReaders()
{
    using namespace std::chrono_literals;
    std::unique_lock<std::mutex> lock(m_mutex);
    do {
        // Opens only while a reader has the FIFO open.
        const int writer = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (writer >= 0) {
            if (isFifo(writer))
                ++m_held;
            ::close(writer);
        }
    } while (!m_wake.wait_for(lock, 10ms, [this] { return m_done; }));
}

void Fifo::releaseWriters()
{
    using namespace std::chrono_literals;
    // Kept open to the end: a writer whose reader leaves would be killed by SIGPIPE.
    const int reader = ::open(m_path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (reader < 0)
        return;
    std::unique_lock<std::mutex> lock(m_mutex);
    if (isFifo(reader)) {
        do {
            // Something to read, or nothing yet but no end of the file: a writer has it open.
            char buffer[4096];
            ssize_t count = 0;
            do {
                errno = 0;
                count = ::read(reader, buffer, sizeof buffer);
                if (count > 0)
                    ++m_held;
            } while (count > 0);
            if (count < 0 && errno == EAGAIN)
                ++m_held;
        } while (!m_wake.wait_for(lock, 10ms, [this] { return m_done; }));
    }
    ::close(reader);
}

void putLink(const QString &path, const QString &target)
{
    if (!QFile::link(target, madePath(path)))
        qFatal("Cannot link %s to %s", qPrintable(path), qPrintable(target));
}

QString failureToRefuse(const QString &path, const QString &what, Fifo::Use use, const char *name,
                        const std::function<bool()> &call)
{
    // Started first: a FIFO lets a call that waits on it go a second after it is made.
    QElapsedTimer clock;
    clock.start();
    std::optional<Fifo> fifo;
    if (!path.isEmpty()) {
        QFile::remove(kiv::rootedPath(path));
        if (what == "FIFO")
            fifo.emplace(path, use);
        else
            putLink(path, what);
    }

    bool result = true;
    {
        const Deadline deadline(name);
        result = call();
    }

    if (result)
        return QString("%1 took %2 in place of a file").arg(name, what);
    if (clock.elapsed() >= 1000)
        return QString("%1 took %2 ms to refuse %3").arg(name).arg(clock.elapsed()).arg(what);
    if (fifo && fifo->heldAReader())
        return QString("%1 waited for a writer of the FIFO").arg(name);
    return {};
}

} // namespace test
