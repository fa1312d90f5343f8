/*
 * Checks how TelephoneService turns the status of function 0x423 into a SignalQuality. A MostPeer
 * plays the telephone block, the controller decodes what it sends, and the service caches the
 * result and signals changes. Rig attaches the controller last, when the service and the signal
 * spy already exist, so no change is missed.
 */
#include "services/most/telephonecontroller.h"
#include "services/telephoneservice.h"
#include "support/kivtest.h"
#include "support/mostpeer.h"

using namespace test;

namespace {

struct Rig
{
    Rig() { block.attach(controller); }

    sim::MostBus bus;
    MostPeer block{bus, {0x50, 1}};
    TelephoneService service;
    Registered<TelephoneController> controller;
    QSignalSpy changes{&service, &TelephoneService::signalQualityChanged};
};

} // namespace

class TestTelephoneService : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void subscribesAndAsks()
    {
        Rig rig;
        // takeRequests() also empties the list, so the comparison below sees only what the call to
        // signalQuality() caused.
        QCOMPARE(rig.block.takeRequests(), QStringList{mostSubscription(0x423)});

        // With no value yet, the getter returns an invalid quality at once and sends a Get; the
        // answer would arrive later as a status.
        QVERIFY(rig.service.signalQuality().isInvalid());
        QCOMPARE(rig.block.takeRequests(), QStringList{mostRequest(0x423, Most::Get, "0000")});
    }

    // The first payload byte selects the fields: 0 for both, 1 for strength only, 2 for error rate
    // only. -1 stands for a strength or rate that is not known.
    void decodesStatus_data()
    {
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<int>("strength");
        QTest::addColumn<int>("errorRate");

        QTest::newRow("no bars") << QByteArray("00 00 00 00") << 0 << 0;
        QTest::newRow("one bar") << QByteArray("00 00 01 00") << 1 << 0;
        QTest::newRow("two bars") << QByteArray("00 00 0A 00") << 2 << 0;
        QTest::newRow("three bars") << QByteArray("00 00 14 05") << 3 << 5;
        QTest::newRow("five bars") << QByteArray("00 00 1F 00") << 5 << 0;
        // The error rate is a signed byte, so FF is -1. The strength 0x63 is passed on as 99 and
        // still counts as a network connection.
        QTest::newRow("signed error rate") << QByteArray("00 00 63 FF") << 99 << -1;
        // Strength codes are matched exactly, not by range: 0x0A is two bars, but 0x0B is unknown
        // and not rounded down. The error rate beside it is kept.
        QTest::newRow("code without a meaning") << QByteArray("00 00 0B 02") << -1 << 2;
        QTest::newRow("strength only") << QByteArray("01 00 1E") << 4 << -1;
        QTest::newRow("error rate only") << QByteArray("02 00 07") << -1 << 7;
    }

    void decodesStatus()
    {
        QFETCH(QByteArray, payload);
        QFETCH(int, strength);
        QFETCH(int, errorRate);
        Rig rig;

        rig.block.status(0x423, payload);
        // Sent twice to show that an equal value does not signal again.
        rig.block.status(0x423, payload);

        QCOMPARE(rig.changes.count(), 1);
        QCOMPARE(int(rig.service.signalQuality().strength()), strength);
        QCOMPARE(rig.service.signalQuality().errorRate(), errorRate);
        QCOMPARE(rig.service.hasNetworkConnection(), strength != -1);
    }

    void keepsItsValueOnBadStatus()
    {
        Rig rig;
        rig.block.status(0x423, "00 00 14 05");
        const LogCapture log;

        // Selector 3 is not supported, so the whole status is dropped, although its other bytes
        // would read as five bars.
        rig.block.status(0x423, "03 00 1F 00");
        // Sends the shortened forms of each payload but not the complete one, which would change
        // the value. A status must be complete before any part of it is stored.
        for (const char *payload : {"00 00 1F 00", "01 00 1F", "02 00 01"})
            rig.block.putEveryCut(0x423, Most::Status, payload);

        QVERIFY(log.contains(QtWarningMsg, "posX = 3 which is not supported"));
        QCOMPARE(rig.changes.count(), 1);
        QCOMPARE(rig.service.signalQuality(), SignalQuality(SignalQuality::ThreeBars, 5));
    }

    void outlivesItsController()
    {
        TelephoneService service;
        {
            // Registered and destroyed again before the service is asked, so the service must
            // notice that it is gone instead of using a dangling pointer. The call then gives an
            // invalid value and a warning.
            const Registered<TelephoneController> controller;
        }
        const LogCapture log;

        QVERIFY(service.signalQuality().isInvalid());
        QVERIFY(log.contains(QtWarningMsg, "Controller for Telephone not yet available"));
    }
};

KIV_TEST_MAIN(TestTelephoneService)
#include "tst_telephoneservice.moc"
