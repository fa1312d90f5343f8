/*
 * Takes each message that Qt logs, stores it in every living capture and decides whether to show
 * it as well. Captures form a chain from the innermost outwards, which the constructor extends and
 * the destructor shortens, so they must end in the reverse order of their start. One mutex guards
 * the chain and the stored messages, as any thread may log.
 */
#include "support/logcapture.h"

#include <QMutex>
#include <QTest>
#include <QThread>

#include <atomic>

namespace test {

namespace {

QBasicMutex captureMutex;
LogCapture *innermost = nullptr;
QtMessageHandler nextHandler = nullptr;
std::atomic<bool> brokenConnection{false};

bool reportsBrokenConnection(const QString &message)
{
    constexpr const char *Reports[] = {
        "No such signal",          "No such slot",
        "No such method",          "Incompatible sender/receiver arguments",
        "Cannot queue arguments",  "Unable to handle unregistered datatype",
        "No stream operators for",
    };
    return std::any_of(std::begin(Reports), std::end(Reports),
                       [&](const char *report) { return message.contains(QLatin1String(report)); });
}

} // namespace

LogCapture::LogCapture(Option option)
    : m_option(option)
{
    const QMutexLocker locker(&captureMutex);
    m_outer = std::exchange(innermost, this);
}

LogCapture::~LogCapture()
{
    const QMutexLocker locker(&captureMutex);
    innermost = m_outer;
}

int LogCapture::count(QtMsgType level, const QString &words) const
{
    const QMutexLocker locker(&captureMutex);
    return std::count_if(m_messages.begin(), m_messages.end(), [&](const auto &message) {
        return message.first == level && message.second.contains(words);
    });
}

QStringList LogCapture::lines(QtMsgType level) const
{
    const QMutexLocker locker(&captureMutex);
    QStringList lines;
    for (const auto &message : m_messages) {
        if (message.first == level)
            lines.append(message.second);
    }
    return lines;
}

QString LogCapture::text() const
{
    const QMutexLocker locker(&captureMutex);
    QString lines;
    for (const auto &message : m_messages)
        lines += message.second + '\n';
    return lines;
}

// To be called once: a second call would get handle() back as the next handler, and it would then
// call itself without end.
void LogCapture::install()
{
    nextHandler = qInstallMessageHandler(handle);
}

bool LogCapture::sawBrokenConnection()
{
    return brokenConnection;
}

void LogCapture::handle(QtMsgType level, const QMessageLogContext &context, const QString &message)
{
    QMutexLocker locker(&captureMutex);
    const bool captured = innermost != nullptr;
    // Only the innermost capture's option counts: a plain capture inside one that expects broken
    // connections makes such a report a failure again.
    const bool broken = level == QtWarningMsg && reportsBrokenConnection(message)
                        && !(captured && innermost->m_option == ExpectBrokenConnection);
    for (LogCapture *capture = innermost; capture; capture = capture->m_outer)
        capture->m_messages.append({level, message});
    // Released before the message goes on, so that other threads can log and captures can begin or
    // end while the next handler writes.
    locker.unlock();

    static const bool verbose = qEnvironmentVariableIsSet("KIV_TEST_VERBOSE");
    // A captured warning stays hidden and an uncaptured one is shown. A fatal message passes in
    // either case, because the program ends before a test could read the capture.
    if (verbose || broken || level == QtFatalMsg || (!captured && level != QtDebugMsg))
        nextHandler(level, context, message);

    if (broken) {
        brokenConnection = true;
        // Qt Test takes a failure only on its own thread; the exit status covers the others.
        if (QTest::currentTestFunction() && QThread::currentThread() == qApp->thread())
            QTest::qFail(qPrintable(message), __FILE__, __LINE__);
    }
}

} // namespace test
