/*
 * Checks the registry that keeps one service object per class name and tells watchers when a
 * service appears. A watcher names a class and a slot; it is called at once if the class is
 * registered, otherwise on its next registration, once, and on the watcher's own thread. The rest
 * covers lookups during registration, a rival object and bad arguments.
 */
#include "support/kivtest.h"

#include <atomic>
#include <thread>

using namespace test;

class Service : public QObject
{
    Q_OBJECT
};

class SpecialService : public Service
{
    Q_OBJECT
};

class Watcher : public QObject
{
    Q_OBJECT

public:
    QStringList calls;

public Q_SLOTS:
    // Looking up from inside shows that the registry's lock is free.
    void first() { calls << (ServiceFactory::instanceOf<Service>() ? "first" : "too early"); }
    void second() { calls << "second"; }
};

class TestServiceFactory : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void callsWatchersOnceAndInOrder()
    {
        Watcher watcher;
        ServiceFactory::watchForService("Service", &watcher, SLOT(first()));
        ServiceFactory::watchForService("Service", &watcher, "second");
        ServiceFactory::watchForService("Unrelated", &watcher, SLOT(second()));
        {
            // A watcher that dies before the service arrives must be forgotten, or the call would
            // reach a destroyed object.
            Watcher goneBefore;
            ServiceFactory::watchForService("Service", &goneBefore, SLOT(first()));
        }
        // A subclass is registered under its own name, so it neither wakes watchers of its base
        // nor answers for it in the last check.
        const Registered<SpecialService> derived;
        QCOMPARE(watcher.calls, QStringList());

        // The second round finds the list unchanged, since a watch is used up by its first call.
        for (int round = 0; round < 2; ++round) {
            const Registered<Service> service;
            QCOMPARE(watcher.calls, QStringList({"first", "second"}));
        }
        QVERIFY(!ServiceFactory::instanceOf("Service"));
    }

    void callsAtOnceForARegisteredClass()
    {
        const Registered<Service> service;
        Watcher watcher;

        ServiceFactory::watchForService<Service>(&watcher, SLOT(first()));

        QCOMPARE(watcher.calls, QStringList{"first"});
    }

    void callsAWatcherOnItsOwnThread()
    {
        Watcher watcher;
        Service service;
        ServiceFactory::watchForService<Service>(&watcher, SLOT(first()));

        // Joining first shows that the call is still waiting for this thread's events, not merely
        // late.
        std::thread(ServiceFactory::registerInstance, &service).join();
        QCOMPARE(watcher.calls, QStringList());
        settle();
        QCOMPARE(watcher.calls, QStringList{"first"});
        ServiceFactory::unregisterInstance(&service);
    }

    void looksUpWhileAnotherThreadRegisters()
    {
        // The race-checking build reports the registry's tables if the lock does not guard them.
        Service service;
        std::atomic<bool> done{false};
        // Null is a fair answer between two rounds, so only another object's address counts.
        std::atomic<int> strangers{0};
        std::thread lookups([&] {
            while (!done) {
                QObject *found = ServiceFactory::instanceOf(Service::staticMetaObject.className());
                strangers += found && found != &service;
            }
        });
        for (int i = 0; i < 200; ++i) {
            ServiceFactory::registerInstance(&service);
            ServiceFactory::unregisterInstance(&service);
        }
        done = true;
        lookups.join();

        QCOMPARE(strangers, 0);
    }

    void refusesASecondObject()
    {
        const LogCapture log;
        const Registered<Service> service;
        {
            // Its scope ends before the lookup, so the rival's departure must leave the first
            // entry in place.
            const Registered<Service> rival;
        }

        QCOMPARE(ServiceFactory::instanceOf<Service>(), &service);
        QVERIFY(log.contains(QtWarningMsg, R"(instance of "Service" is already registered)"));
    }

    void survivesBadArguments()
    {
        const Registered<Service> service;
        Watcher watcher;
        const LogCapture log(LogCapture::ExpectBrokenConnection);

        ServiceFactory::registerInstance(nullptr);
        ServiceFactory::unregisterInstance(nullptr);
        ServiceFactory::unregisterInstance(&watcher);
        ServiceFactory::watchForService("Service", nullptr, SLOT(first()));
        ServiceFactory::watchForService("Service", &watcher, nullptr);
        QCOMPARE(log.text(), "");

        // The leading 1 is what SLOT() puts before a signature. As the class is registered, the
        // connection is tried at once.
        ServiceFactory::watchForService("Service", &watcher, "1missing()");
        QVERIFY(log.contains(QtWarningMsg, "No such method Watcher::missing()"));
    }
};

KIV_TEST_MAIN(TestServiceFactory)
#include "tst_servicefactory.moc"
