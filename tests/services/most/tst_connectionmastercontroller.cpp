/*
 * Drives a ConnectionMasterController from a scripted block on a simulated bus and checks the
 * connection table it keeps, the requests it sends and what it logs. Payloads are hex text, put as
 * if the block had sent them. The table arrives as pairs of a two-byte id and a one-byte status,
 * while build and remove calls go out with a sender handle that the answers repeat. Each test has
 * its own Rig, so tables and handle numbers start afresh.
 */
#include "services/most/connectionmastercontroller.h"
#include "support/kivtest.h"
#include "support/mostpeer.h"

using namespace test;
using Controller = ConnectionMasterController;

namespace {

// The bus is declared first because the peer is built on it. Members die in reverse order, so the
// controller goes before the peer and the bus.
struct Rig
{
    Rig() { block.attach(controller); }

    sim::MostBus bus;
    MostPeer block{bus, {0x03, 0}};
    Controller controller;
};

} // namespace

class TestConnectionMasterController : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void keepsTheTable()
    {
        Rig rig;
        // An id that is not in the table reads as 15, which keeps it apart from a listed id with
        // status 0.
        QCOMPARE(rig.controller.connectionStatus(5), 15);
        rig.block.putEveryCut(0xC03, Most::Status, "0000 0009 01 000A 01");

        // A leading 0000 replaces the table, so 9 must be gone. 0x106 comes twice, and the later
        // status, 4, wins.
        rig.block.status(0xC03, "0000 0005 01 0106 03 0106 04");
        QVERIFY(rig.controller.contains(5) && !rig.controller.contains(9));

        // A leading 0001 merges: 5 changes from 1 to 2, 7 is added, and 0x106 stays at 4.
        rig.block.status(0xC03, "0001 0005 02 0007 00");
        QCOMPARE(rig.controller.connectionStatus(5), 2);
        QCOMPARE(rig.controller.connectionStatus(7), 0);
        QCOMPARE(rig.controller.connectionStatus(0x106), 4);

        rig.block.status(0xC03, "0000");
        QVERIFY(!rig.controller.contains(5));
        QCOMPARE(sim::mostPayload(QHash<quint16, quint8>{{0x106, 4}}), bytes("0106 04"));
    }

    // A pair cut inside its id would be taken as the id 0, one without its status as status 0.
    void takesNoPairOfACutTable()
    {
        Rig rig;
        const auto fault = [&]() -> QString {
            if (rig.controller.contains(0))
                return "took the id 0";
            // A cut may rightly leave an id out, so a status is compared only if its id is there.
            for (const auto &[id, status] : {std::pair(9, 1), std::pair(10, 2)}) {
                if (rig.controller.contains(id) && rig.controller.connectionStatus(id) != status)
                    return QString("took the status %1 for %2")
                        .arg(rig.controller.connectionStatus(id))
                        .arg(id);
            }
            return {};
        };
        QCOMPARE(rig.block.putEveryCut(0xC03, Most::Status, "0000 0009 01 000A 02", fault),
                 QString());

        const LogCapture log;
        // Two bytes of header, three for the pair of 9 and two for the id 10 make the 7 bytes of
        // the warning.
        rig.block.status(0xC03, "0000 0009 01 000A");
        QVERIFY(rig.controller.contains(9) && !rig.controller.contains(10));
        QCOMPARE(log.count(QtWarningMsg,
                           "void AbstractMostEventFilter::emitFromPayload(const QMetaMethod&, "
                           "const QByteArray&) Dropping the last record of a payload of 7 bytes, "
                           "cut short, for "
                           "\"highSyncConnectionTableChanged(ushort,QHash<quint16,quint8>)\""),
                 1);
    }

    void buildsAndRemovesConnections()
    {
        Rig rig;
        const QSignalSpy accepted(&rig.controller, &Controller::buildHighSyncConnectionAccepted);
        const QSignalSpy built(&rig.controller, &Controller::buildHighSyncConnectionSucceeded);
        const QSignalSpy removed(&rig.controller, &Controller::removeHighSyncConnectionSucceeded);

        rig.controller.buildHighSyncConnection(0x0105);
        rig.controller.removeHighSyncConnection(0x0106);
        // Both methods draw on one count of handles, so the removal carries 2.
        QCOMPARE(rig.block.takeRequests(),
                 QStringList({mostSubscription(0xC03),
                              mostRequest(0x053, Most::StartResultAck, "0001 0105"),
                              mostRequest(0x054, Most::StartResultAck, "0002 0106")}));

        rig.block.put(0x053, Most::ProcessingAck, "0001");
        rig.block.put(0x053, Most::ResultAck, "0001");
        rig.block.put(0x054, Most::ResultAck, "0002");
        QVERIFY(accepted.count() == 1 && built.count() == 1 && removed.count() == 1);
    }

    void logsFailures()
    {
        Rig rig;
        rig.block.status(0xC03, "0000 0005 01");
        const LogCapture log;

        rig.block.put(0x053, Most::ErrorAck, "0001 20 AB01");
        rig.block.put(0x054, Most::ErrorAck, "0002 41");

        QVERIFY(log.contains(QtDebugMsg, R"(SenderHandle(1) 32 "ab01")"));
        QVERIFY(log.contains(QtDebugMsg, R"(SenderHandle(2) 65 "")"));
        QCOMPARE(rig.controller.connectionStatus(5), 1);
        // The leading numbers of the errors are handles and must not end up in the table as ids.
        QVERIFY(!rig.controller.contains(1) && !rig.controller.contains(2));
    }
};

KIV_TEST_MAIN(TestConnectionMasterController)
#include "tst_connectionmastercontroller.moc"
