#include "support/fifo.h"

#include "platform/io/fileroot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace test {

namespace {

QString madePath(const QString &path)
{
    const QString rooted = kiv::rootedPath(path);
    QDir().mkpath(QFileInfo(rooted).path());
    return rooted;
}

} // namespace

Fifo::Fifo(const QString &path)
    : m_path(QFile::encodeName(madePath(path)))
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
    return m_heldReaders > 0;
}

void Fifo::watch()
{
    using namespace std::chrono_literals;
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_wake.wait_for(lock, 1s, [this] { return m_done; }))
        return;
    do {
        // Opens only while a reader has the FIFO open.
        const int writer = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (writer >= 0) {
            ++m_heldReaders;
            ::close(writer);
        }
    } while (!m_wake.wait_for(lock, 10ms, [this] { return m_done; }));
}

void putLink(const QString &path, const QString &target)
{
    if (!QFile::link(target, madePath(path)))
        qFatal("Cannot link %s to %s", qPrintable(path), qPrintable(target));
}

} // namespace test
