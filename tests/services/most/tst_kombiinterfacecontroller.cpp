/*
 * Feeds clock reports and an error to a KombiInterfaceController and checks the date it holds and
 * the line it logs.
 */
#include "services/most/kombiinterfacecontroller.h"
#include "support/kivtest.h"
#include "support/mostpeer.h"

using namespace test;

namespace {

struct Rig
{
    Rig() { block.attach(controller); }

    sim::MostBus bus;
    MostPeer block{bus, {0xE0, 1}};
    KombiInterfaceController controller;
};

} // namespace

class TestKombiInterfaceController : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void followsTheDate()
    {
        // Taken before the controller exists, so the comparison below also holds if midnight
        // passes during the test.
        const QDate today = QDate::currentDate();
        Rig rig;
        QCOMPARE(rig.block.takeRequests(), QStringList{mostSubscription(0x515)});

        rig.block.putEveryCut(0x515, Most::Status, "0000 01 0B 0A 09 08 07 06 07D0");
        QVERIFY(rig.controller.currentDate() >= today);

        // The date is read from the day 08, the month 06 and the year 07D0, which is 2000; the 07
        // between day and month plays no part.
        rig.block.status(0x515, "0000 01 0B 0A 09 08 07 06 07D0");
        QCOMPARE(rig.controller.currentDate(), QDate(2000, 6, 8));

        // Another time of day, week day and display status on the same date.
        rig.block.status(0x515, "0001 00 17 3B 3B 08 01 06 07D0");
        QCOMPARE(rig.controller.currentDate(), QDate(2000, 6, 8));

        // Day 1F is 31 and the month is 02, so the held date becomes invalid instead of keeping
        // the earlier one.
        rig.block.status(0x515, "0000 01 0B 0A 09 1F 07 02 07D0");
        QVERIFY(!rig.controller.currentDate().isValid());
    }

    void logsAFailure()
    {
        Rig rig;
        const LogCapture log;

        rig.block.put(0x515, Most::Error, "41 'busy'");

        QVERIFY(log.contains(QtDebugMsg, R"(65 "busy")"));
    }
};

KIV_TEST_MAIN(TestKombiInterfaceController)
#include "tst_kombiinterfacecontroller.moc"
