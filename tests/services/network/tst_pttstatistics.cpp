#include "services/network/pttstatistics.h"
#include "support/onlinerig.h"
#include "support/trackerrig.h"

using namespace test;
using sim::Reply;

namespace {

struct Rig
{
    explicit Rig(OnlineRig::Security security = OnlineRig::Tls,
                 OnlineRig::Start start = OnlineRig::Online)
        : online(security, start)
    {
    }

    /// The events that have reached the backend, sorted.
    QByteArray events() const
    {
        QByteArrayList values;
        for (const sim::Request &request : online.backend.requests())
            values.append(request.header("Offboard-Activation"));
        std::sort(values.begin(), values.end());
        return values.join(' ');
    }

    const LogCapture log;
    TrackerRig vehicle;
    OnlineRig online;
    PttStatistics statistics;
};

} // namespace

class TestPttStatistics : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void postsEachEventOnAFreshConnection()
    {
        Rig rig(OnlineRig::Plain);
        rig.online.backend.enqueue(Reply::status(500).stalledAt(1));
        rig.statistics.sendRequest(true);
        QTRY_COMPARE(rig.events(), "true");
        const HttpBackendClient *client =
            rig.online.services->createConnection(OffboardServices::Statistics);
        QVERIFY(
            rig.log.containsLine(QtDebugMsg, "void PttStatistics::sendRequest(bool) Using port: "
                                                 + QString::number(client->outgoingPort())));

        rig.statistics.setVinNumber("OTHER\r\nX: 1");
        rig.statistics.sendRequest(false);
        QVERIFY(rig.log.contains(QtDebugMsg, "Backend is currently busy with other request"));
        rig.online.backend.resume();

        QTRY_COMPARE(rig.events(), "false true");
        QTRY_COMPARE(rig.online.backend.openConnections(), 0);
        const QList<sim::Request> requests = rig.online.backend.requests();
        QCOMPARE(requests[0].method + ' ' + requests[0].target, "POST /main/tracking");
        QCOMPARE(requests[0].header("Connection"), "close");
        QCOMPARE(requests[0].header("Content-Length"), "0");
        QCOMPARE(requests[0].headers("ORV-VIN"), QByteArrayList{OnlineRig::LongVin});
        QCOMPARE(requests[1].headers("ORV-VIN"), QByteArrayList({"OTHERX: 1", OnlineRig::LongVin}));
        QCOMPARE(requests[1].connection, 2);
        QVERIFY(!rig.online.leaksPassword(rig.log));
    }

    void keepsEventsUntilItMaySend_data()
    {
        QTest::addColumn<bool>("detailsFirst");
        QTest::newRow("data connection last") << true;
        QTest::newRow("connection details last") << false;
    }

    void keepsEventsUntilItMaySend()
    {
        QFETCH(bool, detailsFirst);
        Rig rig(OnlineRig::Tls, OnlineRig::Offline);
        rig.vehicle.setOnline(!detailsFirst);
        if (detailsFirst)
            rig.online.goOnline();

        for (const bool activation : {true, false, true})
            rig.statistics.sendRequest(activation);
        settle();
        QVERIFY(!rig.log.contains(QtDebugMsg, "Using port:"));

        if (detailsFirst)
            rig.vehicle.setOnline(true);
        else
            rig.online.goOnline();
        QTRY_COMPARE(rig.events(), "false true true");
    }

    void retriesOnlyWhatWasNotSent()
    {
        Rig rig;
        rig.online.backend.setIdentity(rig.online.authority.issue("other.example.com"));
        rig.online.backend.enqueue(Reply::ok().resetAt(5));
        rig.statistics.sendRequest(true);
        QTRY_VERIFY(rig.online.proxy.requests().size() >= 2);

        rig.online.backend.setIdentity(rig.online.authority.issue(OnlineRig::HostName));
        QTRY_COMPARE(rig.events(), "true");
        rig.statistics.sendRequest(false);

        QTRY_COMPARE(rig.events(), "false true");
    }

    void outlivesItsClientAndTheServices()
    {
        Rig rig;
        rig.online.backend.enqueue(Reply::ok().stalledAt(1));
        rig.statistics.sendRequest(true);
        QTRY_COMPARE(rig.events(), "true");

        rig.online.services->cleanConnection(OffboardServices::Statistics);
        rig.statistics.sendRequest(false);
        QTRY_COMPARE(rig.events(), "false true");

        rig.online.services.reset();
        settle();
        rig.statistics.sendRequest(true);
        rig.statistics.processSendRequest();
        QVERIFY(rig.log.contains(QtWarningMsg, "invalid backend connection"));
    }
};

KIV_TEST_MAIN(TestPttStatistics)
#include "tst_pttstatistics.moc"
