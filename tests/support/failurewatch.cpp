#include "support/failurewatch.h"

#include <QFile>

#include <chrono>
#include <cstdio>
#include <unistd.h>

namespace test {

namespace {

using namespace std::chrono_literals;

// Long enough for the teardown of a network rig under qemu-arm, short beside ctest's limit.
constexpr auto Grace = 5s;
constexpr auto Poll = 20ms;
// How the plain text logger starts the line of a failure.
constexpr char FailureMark[] = "FAIL!  : ";

/// Whether the \a arguments choose the output in the old way, with one format for all of it.
bool choosesOneOutput(const QByteArrayList &arguments)
{
    static const QByteArrayList Formats = {"-txt", "-csv",      "-xml",     "-lightxml",
                                           "-tap", "-teamcity", "-xunitxml"};
    for (int index = 0; index < arguments.size(); ++index) {
        if (Formats.contains(arguments[index]))
            return true;
        if (arguments[index] == "-o"
            && (index + 1 == arguments.size() || !arguments[index + 1].contains(',')))
            return true;
    }
    return false;
}

} // namespace

FailureWatch::FailureWatch(QByteArrayList &arguments)
{
    if (choosesOneOutput(arguments) || !m_log.open())
        return;
    // A logger of its own replaces the one on the standard output, unless that is asked for too.
    if (!arguments.contains("-o"))
        arguments << "-o"
                  << "-,txt";
    arguments << "-o" << QFile::encodeName(m_log.fileName()) + ",txt";
    m_watcher = std::thread([this] { watch(); });
}

FailureWatch::~FailureWatch()
{
    if (!m_watcher.joinable())
        return;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_done = true;
    }
    m_wake.notify_one();
    m_watcher.join();
}

void FailureWatch::loggersOpened()
{
    if (m_watcher.joinable())
        ::unlink(QFile::encodeName(m_log.fileName()).constData());
}

void FailureWatch::watch()
{
    // Qt Test writes the file through a stream of its own; this reads what has come since.
    QByteArray text;
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_wake.wait_for(lock, Poll, [this] { return m_done; })) {
        text += m_log.readAll();
        const int failure =
            text.startsWith(FailureMark) ? 0 : text.indexOf('\n' + QByteArray(FailureMark));
        if (failure < 0) {
            // Only the last line may still be cut.
            text = text.mid(text.lastIndexOf('\n') + 1);
            continue;
        }
        if (m_wake.wait_for(lock, Grace, [this] { return m_done; }))
            return;
        std::fprintf(stderr,
                     "A test function has failed: the program ends here, %lld s after it.\n",
                     static_cast<long long>(Grace.count()));
        std::fflush(stdout);
        std::fflush(stderr);
        _exit(EXIT_FAILURE);
    }
}

} // namespace test
