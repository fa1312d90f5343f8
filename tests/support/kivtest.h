#pragma once

#include "platform/dsi/dsiservicemanager.h"
#include "services/servicefactory.h"
#include "simulator/filetree.h"
#include "support/logcapture.h"

#include <QSignalSpy>
#include <QTest>

namespace test {

/// The bytes that \a spelling names: hexadecimal digits and 'quoted UTF-8 text', with blanks
/// anywhere, as in "0102 02 'ABC' 00".
QByteArray bytes(const QByteArray &spelling);

/// Lets the event loop and the DSI thread work off all that is queued, and all that follows from
/// it. Timers and sockets take real time: wait for those with QTRY_VERIFY.
void settle();

/// Asks \a condition again and again, without the event loop, until it holds or 5 seconds have
/// passed; says whether it holds. A test reads so while the framework's thread writes, for the
/// race-checking build to see the two meet.
bool spinUntil(const std::function<bool()> &condition);

/// Waits until the clock of Qt's timers stands between \a from and \a to milliseconds past a
/// multiple of \a period: where a coarse timer started would fire early.
void waitForClockPhase(int period, int from, int to);

/// What \a value looks like in the log.
template<typename T>
QString printed(const T &value)
{
    QString text;
    QDebug debug(&text);
    debug << value;
    return text;
}

/// A service that is in the registry for as long as this object lives.
template<typename T>
class Registered : public T
{
public:
    template<typename... Arguments>
    explicit Registered(Arguments &&...arguments)
        : T(std::forward<Arguments>(arguments)...)
    {
        ServiceFactory::registerInstance(this);
    }
    ~Registered() override
    {
        // As the most derived class, this one ends the callbacks: the next destructor changes the
        // object's type under a callback that may still run.
        if constexpr (std::is_base_of_v<DsiParty, T>) {
            if (DsiServiceManager *manager = DsiServiceManager::instance())
                manager->remove(this);
        }
        ServiceFactory::unregisterInstance(this);
    }
};

int run(QObject *testCase, int argc, char **argv);

} // namespace test

/// The main function of every test. The tests run inside a sim::FileTree, with every log level
/// on, and one in which Qt reports a broken connection fails. Debug lines are shown only if
/// KIV_TEST_VERBOSE is set.
#define KIV_TEST_MAIN(TestCase) \
    int main(int argc, char **argv) \
    { \
        const QCoreApplication application(argc, argv); \
        const sim::FileTree files; \
        TestCase testCase; \
        return test::run(&testCase, argc, argv); \
    }
