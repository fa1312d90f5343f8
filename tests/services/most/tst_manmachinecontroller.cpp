/*
 * Checks that a ManMachineController subscribes to its four functions at every connection and
 * turns their reports into signals. A single language arrives as one byte, a list as a two-byte
 * number followed by one byte per language. The list test is driven by a table, because three
 * functions share that format and differ only in the signal they raise.
 */
#include "services/most/manmachinecontroller.h"
#include "support/kivtest.h"
#include "support/mostpeer.h"

using namespace test;

namespace {

struct Rig
{
    Rig() { block.attach(controller); }

    sim::MostBus bus;
    MostPeer block{bus, {0x10, 1}};
    ManMachineController controller;
};

} // namespace

class TestManMachineController : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void subscribesAndReportsTheLanguage()
    {
        Rig rig;
        const QSignalSpy reports(&rig.controller, &ManMachineController::currentLanguageChanged);

        // The cuts stop short of the whole payload, so the single report counted below comes from
        // the status that follows.
        rig.block.putEveryCut(0x200, Most::Status, "0D");
        rig.block.status(0x200, "0D");

        const QStringList subscriptions{mostSubscription(0x200), mostSubscription(0x201),
                                        mostSubscription(0x205), mostSubscription(0x206)};
        QCOMPARE(rig.block.takeRequests(), subscriptions);
        QCOMPARE(reports.count(), 1);
        QCOMPARE(reports.first().first().toInt(), 13);

        rig.block.setPresent(false);
        rig.block.setPresent(true);
        QCOMPARE(rig.block.takeRequests(), subscriptions);
    }

    void reportsLists_data()
    {
        QTest::addColumn<int>("functionId");
        QTest::addColumn<QString>("signal");

        QTest::newRow("available")
            << 0x201 << SIGNAL(availableLanguagesChanged(quint16,QList<quint8>));
        QTest::newRow("HMI") << 0x205 << SIGNAL(currentHmiLanguagesChanged(quint16,QList<quint8>));
        // The signals are kept as SIGNAL() strings, the form that QSignalSpy accepts for a signal
        // chosen at run time.
        QTest::newRow("voice") << 0x206
                               << SIGNAL(availableVoiceLanguagesChanged(quint16,QList<quint8>));
    }

    void reportsLists()
    {
        QFETCH(int, functionId);
        QFETCH(QString, signal);
        Rig rig;
        const QSignalSpy reports(&rig.controller, qPrintable(signal));

        rig.block.putEveryCut(functionId, Most::Status, "0102 01 00 FF");
        rig.block.status(functionId, "0102 01 00 FF");

        // Of the cuts of 0 to 4 bytes, those of 2, 3 and 4 hold the leading number and are
        // reported; the whole payload is the fourth. The first report therefore has an empty list.
        QCOMPARE(reports.count(), 4);
        QVERIFY(reports.first().at(1).value<QList<quint8>>().isEmpty());
        QCOMPARE(reports.last().at(0).toInt(), 0x0102);
        QCOMPARE(reports.last().at(1).value<QList<quint8>>(), QList<quint8>({1, 0, 255}));
    }
};

KIV_TEST_MAIN(TestManMachineController)
#include "tst_manmachinecontroller.moc"
