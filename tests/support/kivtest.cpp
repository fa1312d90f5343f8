/*
 * Turns spelled payloads into bytes, waits for queues, conditions or clock phases, and runs a test
 * case. In run() the order matters: FailureWatch extends the arguments before Qt Test reads them,
 * and its log file loses its name only after Qt Test has opened it.
 */
#include "support/kivtest.h"

#include "platform/dsi/dsiservicemanager.h"
#include "support/failurewatch.h"

#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QThread>

#include <vector>

namespace test {

QByteArray bytes(const QByteArray &spelling)
{
    QByteArray result;
    bool quoted = false;
    // The pieces between quotes alternate, starting outside them: 01 'AB' 00 splits into digits,
    // text and digits, and gives the bytes 01 41 42 00.
    for (const QByteArray &piece : spelling.split('\'')) {
        const QByteArray digits = piece.simplified().replace(' ', "").toLower();
        // fromHex() skips what is no digit and pads an odd count, so only the way back shows a bad
        // spelling: 123 returns as 0123.
        if (!quoted && QByteArray::fromHex(digits).toHex() != digits)
            qFatal("These are not whole bytes in hexadecimal: %s", piece.constData());
        result += quoted ? piece : QByteArray::fromHex(digits);
        quoted = !quoted;
    }
    return result;
}

void settle()
{
    class Counter : public QObject
    {
    public:
        int events = 0;
        // Counts the event and returns false, so that it still reaches its receiver.
        bool eventFilter(QObject *, QEvent *) override { return ++events < 0; }
    } counter;

    QCoreApplication::instance()->installEventFilter(&counter);
    // Handling one event may queue another, here or on the DSI thread, so the rounds go on until
    // one passes without an event.
    do {
        counter.events = 0;
        if (DsiServiceManager::instance())
            DsiServiceManager::instance()->flush();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    } while (counter.events > 0);
}

bool spinUntil(const std::function<bool()> &condition)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.hasExpired(5000))
            return false;
    }
    return true;
}

void waitForClockPhase(int period, int from, int to)
{
    for (;;) {
        QElapsedTimer now;
        now.start();
        const qint64 phase = now.msecsSinceReference() % period;
        if (phase >= from && phase < to)
            return;
        QThread::usleep(100);
    }
}

int run(QObject *testCase, int argc, char **argv)
{
    QLoggingCategory::setFilterRules("default.debug=true");
    QByteArrayList arguments(argv, argv + argc);
    FailureWatch failureWatch(arguments);
    std::vector<char *> words;
    for (QByteArray &argument : arguments)
        words.push_back(argument.data());
    words.push_back(nullptr);
    QTest::qInit(testCase, int(arguments.size()), words.data());
    failureWatch.loggersOpened();
    LogCapture::install();
    const int failures = QTest::qRun();
    QTest::qCleanup();
    return failures > 0 || LogCapture::sawBrokenConnection() ? EXIT_FAILURE : EXIT_SUCCESS;
}

} // namespace test
