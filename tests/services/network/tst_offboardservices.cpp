/*
 * Checks that OffboardServices hands out a client per application, set up with the host, headers
 * and outgoing port that belong to it. Clients become available once the network permission and
 * both VIN tokens are in, and Rig supplies these three in its constructor. A client that exists is
 * returned again, with its port and headers unchanged, until cleanConnection() discards it. The
 * last two tests cover a mutex held by another thread and destruction from within a client's
 * signal.
 */
#include "support/onlinerig.h"

#include <QPointer>
#include <QRegularExpression>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

#include <unistd.h>

using namespace test;
using Application = OffboardServices::Application;
using Headers = QMap<QByteArray, QByteArray>;

namespace {

constexpr int Patience = 30'000;

// The three hosts get the ports 1, 2 and 3 so that a mix-up shows. The "%2" in the path would be
// replaced if the path went through QString::arg() as part of a pattern. low may be greater than
// high, and some tests rely on that.
NetworkPermission permissionFor(quint16 low, quint16 high)
{
    NetworkPermission p;
    p.proxyAddress = "127.0.0.1";
    std::tie(p.outgoingPortLow, p.outgoingPortHigh) = {low, high};
    std::tie(p.urlHost, p.urlPort, p.urlPath) = std::tuple("main", 1, "/%2m");
    std::tie(p.poiHost, p.poiPort, p.poiPath) = std::tuple("poi", 2, "/p");
    std::tie(p.msgHost, p.msgPort, p.msgPath) = std::tuple("msg", 3, "/t");
    p.poiHttps = true;
    return p;
}

/// Whether the thread \a tid sleeps in the kernel, as a thread does that waits for a held lock.
bool isAsleep(pid_t tid)
{
    // A line looks like "42 (name) S 1 ...". If the thread is gone, the file does not open, fields
    // stays empty and the result is false.
    std::ifstream stat("/proc/self/task/" + std::to_string(tid) + "/stat");
    std::string fields;
    std::getline(stat, fields);
    // The state follows the thread's name, which stands in parentheses and may hold anything.
    const std::size_t nameEnd = fields.rfind(')');
    return nameEnd != std::string::npos && fields.compare(nameEnd, 3, ") S") == 0;
}

struct Rig : OffboardServices
{
    explicit Rig(quint16 low = 100, quint16 high = 120)
    {
        setConnectionDetails(permissionFor(low, high));
        // The version and branch given here are overridden by the next call: the expected headers
        // hold "%2hu" and "branch", not "old".
        setTokenWithShortVin("short", "old", "old");
        setTokenWithLongVin("long", false, "%2hu", "branch");
    }

    /// The port of the application's client, or 0 if it gets none.
    int portOf(int application)
    {
        const HttpBackendClient *client = createConnection(Application(application));
        return client ? client->outgoingPort() : 0;
    }
};

} // namespace

class TestOffboardServices : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void waitsForThePermissionAndBothVins()
    {
        const LogCapture log;
        // The order has to start sorted, since std::next_permutation() stops after the highest
        // one. From 0, 1, 2 the loop goes through all six.
        int order[] = {0, 1, 2};
        do {
            OffboardServices services;
            const QSignalSpy announcements(&services, &OffboardServices::newConnectionAvailable);
            for (const int step : order) {
                QCOMPARE(announcements.count(), 0);
                QVERIFY(!services.createConnection(OffboardServices::Statistics));
                if (step == 0)
                    services.setConnectionDetails(permissionFor(1, 1));
                else if (step == 1)
                    services.setTokenWithShortVin("short", "hu", "");
                else
                    services.setTokenWithLongVin("long", false, "hu", "");
            }
            QCOMPARE(announcements.count(), 1);
            QVERIFY(services.createConnection(OffboardServices::Statistics));

            // One of these two calls announces, not both: a token without a version is not enough,
            // and the complete one that follows makes the services available again.
            services.setTokenWithShortVin("short", "", "");
            services.setTokenWithShortVin("short", "hu", "");
            QCOMPARE(announcements.count(), 2);
        } while (std::next_permutation(std::begin(order), std::end(order)));
    }

    void setsUpEachApplication_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("hasBranch");

        QTest::newRow("recognition") << 0 << "main"
                                     << "/%2m/speech" << true;
        QTest::newRow("languages") << 1 << "main"
                                   << "/%2m/language" << false;
        QTest::newRow("second speech") << 2 << "main"
                                       << "/%2m/speech" << true;
        QTest::newRow("points of interest") << 3 << "poi"
                                            << "/p" << false;
        QTest::newRow("text to speech") << 4 << "msg"
                                        << "/t/transcribe" << true;
        QTest::newRow("hotlines") << 5 << "main"
                                  << "/%2mstatic/hotlines.json" << false;
        QTest::newRow("account")
            << 6 << "poi"
            << "/p/AccountInfo?HuSwVer=%2hu&SessionID=now&SttProvider=google&Version=2.0"
               "&DictLangVersion=2.0&ProviderInfoVersion=1.0"
            << false;
        QTest::newRow("statistics") << 7 << "main"
                                    << "/%2m/tracking" << false;
        for (const int number : {8, 9, 10})
            QTest::addRow("keywords %d", number) << number << "main"
                                                 << "/%2m/keywords" << false;
    }

    void setsUpEachApplication()
    {
        QFETCH(int, number);
        QFETCH(QString, host);
        QFETCH(QString, target);
        QFETCH(bool, hasBranch);
        // The empty file tree holds no CA certificates, so the one host reached over TLS, "poi",
        // has to log the warning checked below.
        const sim::FileTree withoutAuthorities;
        const LogCapture log;
        const auto application = Application(number);
        const bool isPoi = host == "poi";
        Rig rig;

        const HttpBackendClient *client = rig.createConnection(application);
        // The points-of-interest host gets the short VIN as ORV-VIN, the other hosts the long one.
        // ORV-LONGVIN is the same for both.
        Headers headers{
            {"ORV-VIN", isPoi ? "short" : "long"}, {"ORV-LONGVIN", "long"}, {"HU-Version", "%2hu"}};
        if (hasBranch)
            headers.insert("Ombrel-Interface", "branch");
        QCOMPARE(client->extraHeaders(), headers);
        QCOMPARE(client->endpointAddress(), host);
        QCOMPARE(client->endpointPort(), QStringList({"main", "poi", "msg"}).indexOf(host) + 1);
        QCOMPARE(client->isSslConnection(), isPoi);
        QCOMPARE(log.contains(QtWarningMsg, "No CA certificates available"), isPoi);
        // The 13-digit session number cannot be known beforehand, so it is replaced by "now"
        // before the comparison.
        QCOMPARE(rig.createRequestUrl(application).replace(QRegularExpression("\\d{13}"), "now"),
                 target);

        // New tokens do not reach a client that already exists. After cleanConnection() the next
        // client has them, and with the flag set to true its ORV-VIN is the short VIN for all
        // hosts. The empty branch leaves out Ombrel-Interface.
        rig.setTokenWithLongVin("faked", true, "new", "");
        QCOMPARE(rig.createConnection(application)->extraHeaders(), headers);
        rig.cleanConnection(application);
        QCOMPARE(rig.createConnection(application)->extraHeaders(),
                 Headers({{"ORV-VIN", "short"}, {"ORV-LONGVIN", "faked"}, {"HU-Version", "new"}}));
    }

    void warnsOfWhatItDoesNotKnow()
    {
        const LogCapture log;
        Rig rig;

        QCOMPARE(rig.portOf(11), 0);
        QCOMPARE(rig.createRequestUrl(Application(11)), QString());
        // The URL says "Unknown" although the rig has set a version, because createConnection()
        // has not yet run for this application. setsUpEachApplication() calls it first and gets
        // "%2hu".
        QVERIFY(
            rig.createRequestUrl(OffboardServices::SttAccountInfo).contains("HuSwVer=Unknown&"));
        rig.freePort(0);
        // A rig of its own creates the TLS client, so that port 100 of the first rig stays free
        // for the last check.
        Rig().portOf(OffboardServices::SttAccountInfo);

        const QString target =
            "QString OffboardServices::createRequestUrl(const Application&) const ";
        const QString create =
            "HttpBackendClient* OffboardServices::createConnection(Application) ";
        for (const QString &line :
             {create + "Unsurpported offboard service:  11", target + "unknown type.",
              target + "HU-Version is unknown.",
              QString("void OffboardServices::freePort(int) Unknown owner of 0"),
              create + "No CA certificates available"})
            QVERIFY2(log.containsLine(QtWarningMsg, line), qPrintable(line));
        QVERIFY(log.containsLine(QtDebugMsg, create + "Going to go through SSL"));
        // None of the failed calls above may have used up a port, so the first of the range is
        // still there.
        QCOMPARE(rig.portOf(0), 100);
    }

    void sharesOutThePorts()
    {
        const LogCapture log;
        // The bounds are reversed and reach the highest port. A 16-bit counter running up to 65535
        // would wrap to 0 and not get past it.
        Rig rig(65535, 65534);
        QCOMPARE(rig.portOf(0), 65534);
        QCOMPARE(rig.portOf(1), 65535);
        QCOMPARE(rig.portOf(0), 65534);
        QCOMPARE(rig.portOf(2), 0);
        QVERIFY(log.contains(QtCriticalMsg, "All ports in range QPair(65535,65534) are used"));

        // A new range adds to the ports already known. Application 0 keeps 65534, application 1
        // gives back 65535 and gets 65533, and application 2 gets 65535, which lies outside the
        // new range. The second cleanConnection() finds nothing to free.
        rig.setConnectionDetails(permissionFor(65533, 65534));
        rig.cleanConnection(Application(1));
        rig.cleanConnection(Application(1));
        QVERIFY(rig.isPortUsed(65534) && !rig.isPortUsed(65535));
        QCOMPARE(rig.portOf(1), 65533);
        QCOMPARE(rig.portOf(2), 65535);
        QCOMPARE(rig.portOf(3), 0);
    }

    void handsOutNoPortZero()
    {
        const LogCapture log;
        // Of the range 0 to 1 just port 1 may be given out, since 0 means no port.
        Rig rig(1, 0);
        // Cut to 16 bits, 0x10000 would become port 0 and -1 port 65535. Both have to be reported
        // as unknown instead.
        rig.freePort(0x10000);
        rig.freePort(-1);

        QCOMPARE(rig.portOf(0), 1);
        QCOMPARE(rig.portOf(1), 0);
        QCOMPARE(log.count(QtWarningMsg, "Unknown owner of"), 2);
    }

    void createsNoClientWhileAnotherThreadHoldsTheMutex()
    {
        const LogCapture log;
        Rig rig;
        const pid_t host = gettid();
        const QString entered =
            "HttpBackendClient* OffboardServices::createConnection(Application) "
            + QString::number(OffboardServices::Statistics);
        // The flags are atomic because both threads use them while running. sawTheHostWait and
        // portUsedWhileHeld are plain, as the host reads them after join().
        std::atomic<bool> held{false};
        std::atomic<bool> released{false};
        std::atomic<bool> returned{false};
        bool sawTheHostWait = false;
        QList<bool> portUsedWhileHeld;

        // It holds the mutex across calls of its own, and lets go only once the host's thread has
        // come into createConnection() and sleeps there, or has come out of it without waiting.
        std::thread holder([&] {
            const QMutexLocker locker(rig.httpClientMutex());
            held = true;
            portUsedWhileHeld.append(rig.isPortUsed(100));
            // Asleep twice, 20 ms apart: a moment's wait for the log's own lock is no wait here.
            const auto waits = [&] {
                if (!log.containsLine(QtDebugMsg, entered) || !isAsleep(host))
                    return false;
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                return isAsleep(host);
            };
            sawTheHostWait = spinUntil([&] { return returned || waits(); }) && !returned;
            portUsedWhileHeld.append(rig.isPortUsed(100));
            // Set before the locker goes out of scope and unlocks, so a host that did wait for the
            // mutex finds it true.
            released = true;
        });
        const bool holds = spinUntil([&] { return held.load(); });
        const HttpBackendClient *client =
            holds ? rig.createConnection(OffboardServices::Statistics) : nullptr;
        // Has to be read before returned is set: from then on the holder may stop waiting and set
        // released itself, which would hide an early return.
        const bool waited = released;
        returned = true;
        // Joined before the checks, because a failing QVERIFY2 returns at once and destroying a
        // joinable std::thread ends the program.
        holder.join();

        QVERIFY2(holds, "The holder did not take the mutex within 5 s");
        QVERIFY2(waited, "createConnection() returned while another thread held the mutex");
        QVERIFY2(sawTheHostWait, "The host's thread was not seen waiting for the mutex in 5 s");
        QCOMPARE(portUsedWhileHeld, QList<bool>({false, false}));
        QVERIFY(client && rig.isPortUsed(100));
    }

    void canBeDestroyedInsideASignalOfItsClient()
    {
        OnlineRig rig;
        const LogCapture log;
        OffboardServices *services = rig.services.get();
        const QPointer client = services->createConnection(OffboardServices::Statistics);
        // Starts as true, so the test also fails if the disconnected signal is not emitted during
        // the destruction.
        bool gotAnother = true;
        connect(client, &BackendClient::connected, client, [&] { rig.services.reset(); });
        connect(client, &BackendClient::disconnected, client,
                [&] { gotAnother = services->createConnection(OffboardServices::Statistics); });

        client->connectToBackend();
        // The services are destroyed inside this wait. The client has to outlive its own signal
        // and return false here, and may be deleted once events are processed.
        QVERIFY(!client->waitForConnected(Patience));

        QVERIFY(!rig.services && !gotAnother);
        settle();
        QVERIFY(!client);
        QTRY_COMPARE(rig.backend.openConnections(), 0);
    }
};

KIV_TEST_MAIN(TestOffboardServices)
#include "tst_offboardservices.moc"
