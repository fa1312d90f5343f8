/*
 * Tests how DialogStatusService offers one status to peers on the DSI bus. A simulated peer
 * subscribes, writes and unsubscribes while the host sets the status, and the tests compare the
 * messages that reach the peer. They rely on the service sending a value only when it differs from
 * the one it holds.
 */
#include "services/dialogstatusservice.h"
#include "support/dsipeer.h"
#include "support/kivtest.h"

using namespace test;

namespace {

constexpr quint32 Attribute = 0xC0000000;

// The network comes first because the peer is built on it, and the service is destroyed before
// both.
struct Rig
{
    // A payload of 1 starts the subscription; the same request with 0 ends it.
    void subscribe() { peer.ask(DSI::REQUEST_NOTIFY, Attribute, "01000000"); }
    void setStatus(int status) { service.setStatus(DialogStatusService::Status(status)); }

    sim::DsiNetwork network;
    DsiPeer peer{network, "DSpeechOrvRecognizer"};
    DialogStatusService service;
};

QString published(const QByteArray &value)
{
    return dsiMessage(514, Attribute, value);
}

} // namespace

class TestDialogStatusService : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void publishesEachChange()
    {
        Rig rig;
        rig.subscribe();
        QCOMPARE(rig.peer.takeMessages(), QStringList());

        // The first 0 is sent although it looks like a default, so a status that was not set yet
        // differs from 0. Repeats are dropped. 0x0102 goes out in little-endian order as 02010000.
        for (const int status : {0, 0, 0x0102, 0x0102})
            rig.setStatus(status);

        QCOMPARE(rig.peer.takeMessages(),
                 QStringList({published("00000000"), published("02010000")}));
        const DsiInterface interface = rig.peer.lastMessage().interface;
        QCOMPARE(interface.role, "RecognizerStatusService");
        QCOMPARE(std::pair(interface.majorVersion, interface.minorVersion), std::pair(0, 3));
    }

    void servesASubscriberUntilItLeaves()
    {
        Rig rig;
        rig.setStatus(7);
        // The status was set before anyone listened, so the subscription itself has to deliver the
        // 7.
        rig.subscribe();
        rig.peer.ask(DSI::REQUEST_NOTIFY, Attribute + 1, "01000000");
        rig.peer.ask(DSI::REQUEST_NOTIFY, Attribute, "00000000");
        rig.setStatus(8);

        QCOMPARE(rig.peer.takeMessages(), QStringList{published("07000000")});
    }

    void aPeersWriteMeetsTheHostsStatus()
    {
        // The race-checking build reports a status that both threads use without the lock.
        Rig rig;
        rig.subscribe();
        for (int status = 1; status <= 500; ++status) {
            rig.peer.askAtOnce(DSI::RESULT_DATA_OK, Attribute, "FFFFFFFF");
            rig.setStatus(status);
        }
        settle();
        // How many messages the loop produced depends on how the threads took turns, so they are
        // thrown away.
        rig.peer.takeMessages();

        // Whichever side wrote last, the status is now 500 or -1. A 7 is therefore a change and
        // must be sent.
        rig.setStatus(7);
        QCOMPARE(rig.peer.takeMessages(), QStringList{published("07000000")});
    }

    void takesAPeersWriteSilently()
    {
        Rig rig;
        rig.subscribe();

        // The write is stored without being echoed. As 5 is then the current status, setting it
        // again is no change, and the write to the neighbouring id must not have altered it.
        rig.peer.ask(DSI::RESULT_DATA_OK, Attribute, "05000000");
        rig.peer.ask(DSI::RESULT_DATA_OK, Attribute + 1, "06000000");
        rig.setStatus(5);
        QCOMPARE(rig.peer.takeMessages(), QStringList());

        // An invalid value does not become the status, but the 5 no longer counts as known, so the
        // same status is sent again.
        rig.peer.ask(DSI::RESULT_DATA_INVALID, Attribute, "09000000");
        rig.setStatus(5);
        QCOMPARE(rig.peer.takeMessages(), QStringList{published("05000000")});
    }
};

KIV_TEST_MAIN(TestDialogStatusService)
#include "tst_dialogstatusservice.moc"
