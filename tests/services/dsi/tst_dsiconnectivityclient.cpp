/*
 * Tests that DsiConnectivityClient sends its problem report to a simulated component, logs the
 * outcome and follows the component as it leaves and returns.
 */
#include "services/dsi/dsiconnectivityclient.h"
#include "support/dsipeer.h"
#include "support/kivtest.h"

using namespace test;

namespace {

struct Rig
{
    // Runs after all members exist, so the spies already listen when the client connects for the
    // first time.
    Rig() { peer.attach(client); }

    sim::DsiNetwork network;
    DsiPeer peer{network, "ACMPlusPlus"};
    DsiConnectivityClient client;
    QSignalSpy connections{&client, &DsiConnectivityClient::connected};
    QSignalSpy disconnections{&client, &DsiConnectivityClient::disconnected};
};

} // namespace

class TestDsiConnectivityClient : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void reportsAndLogsARefusal()
    {
        Rig rig;
        const LogCapture log;

        rig.client.reportHybridSpeechConnectionProblem();
        QCOMPARE(rig.peer.takeMessages(), QStringList{dsiRequest(0, "2A")});

        // The refusal has to refer to the request that was sent, so the answer is built from that
        // message. The busy result shows up in the log as its number, 517.
        rig.peer.answer(rig.peer.lastMessage(), 0, {}, DSI::RESULT_REQUEST_BUSY);
        QVERIFY(log.contains(QtDebugMsg, "error = 517"));
    }

    void followsTheComponent()
    {
        Rig rig;
        const LogCapture log;

        rig.peer.setPresent(false);
        // Lets the client learn of the loss first; otherwise the report might still be sent.
        settle();
        rig.client.reportHybridSpeechConnectionProblem();
        rig.peer.setPresent(true);

        // Checked after the component has returned, so a report made in its absence is dropped and
        // not sent later.
        QCOMPARE(rig.peer.takeMessages(), QStringList());
        QVERIFY(log.contains(QtDebugMsg, "result == -1"));
        // One connection from the Rig's constructor and one from the return.
        QCOMPARE(rig.connections.count(), 2);
        QCOMPARE(rig.disconnections.count(), 1);
    }
};

KIV_TEST_MAIN(TestDsiConnectivityClient)
#include "tst_dsiconnectivityclient.moc"
