/*
 * Tests how DSI values are laid out in a payload and how the framework's own thread serves its
 * clients. Messages from a simulated peer, or put in directly, pass through DsiServiceManager to
 * the callbacks of a client, which notes them as events for the test to compare. The test thread
 * has to read those events when no callback is running, hence the calls of settle(), flush() and
 * remove() before it looks.
 */
#include "platform/dsi/dsiclient.h"
#include "support/dsipeer.h"
#include "support/kivtest.h"

#include <QSemaphore>
#include <QThread>

using namespace test;

namespace {

class Client final : public CDSIClient
{
public:
    Client()
        : CDSIClient("Echo", "Role", 1, 0)
    {
    }
    // Removal waits for a running callback, so it has to happen here, while the overrides and the
    // events they write to still exist.
    ~Client() override { DsiServiceManager::instance()->remove(this); }

    int ask(quint32 value) { return sendRequest(DSI::REQUEST, 3, value); }

    // Read only while the framework's thread is idle.
    QStringList events;
    QThread *callbackThread = nullptr;
    std::function<void()> onResponse = [] {};

private:
    void componentConnected() override { events << "connected"; }
    void componentDisconnected() override { events << "disconnected"; }
    void processResponse(CDSIIStream &stream) override
    {
        // Runs before the event is noted, so that a test can hold the callback up and see whether
        // its end is waited for.
        onResponse();
        callbackThread = QThread::currentThread();
        events << QString("answer to %1").arg(stream.handle());
    }
};

struct Rig
{
    sim::DsiNetwork network;
    DsiPeer server{network, "Echo"};
    Client client;
};

CDSIIStream streamOf(const QByteArray &spelling)
{
    DsiMessage message;
    message.payload = bytes(spelling);
    return CDSIIStream(message);
}

// Numbers are little-endian and padded to their alignment: the quint32 2 sits at offset 4, the
// quint64 4 at 24, the quint16 5 at 38. A string's length counts its terminator, so "ab" has 3, an
// empty string 1 and a null string 0.
constexpr char AlignedValues[] = "01 000000 02000000 03000000 'ab' 00 00 01000000 00000000"
                                 "0400000000000000 01000000 00 00 0500";

} // namespace

class TestDsiFramework : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void writesAligned()
    {
        QCOMPARE(sim::dsiPayload(quint8(1), quint32(2), CQZString("ab"), true, CQZString(),
                                 quint64(4), CQZString(""), quint16(5)),
                 bytes(AlignedValues));
        // The count takes four bytes, and four more pad the element to offset 8.
        QCOMPARE(sim::dsiPayload(TQZVector<quint64>{7}),
                 bytes("01000000 00000000 0700000000000000"));
    }

    void readsAligned()
    {
        CDSIIStream stream = streamOf(AlignedValues);
        std::tuple<quint8, quint32, bool, quint64, quint16> numbers;
        auto &[byte, word, flag, wide, half] = numbers;
        CQZString text, null, empty;

        stream >> byte >> word >> text >> flag >> null >> wide >> empty >> half;

        QVERIFY(numbers == std::tuple(1, 2U, true, 4U, 5));
        QCOMPARE(text.bytes(), "ab");
        QVERIFY(null.isNull() && !empty.isNull() && !stream.hasError());
    }

    void errorStateYieldsNothingMore()
    {
        // Eight bytes follow each length: 9 is one too many, and the others are the largest signed
        // number and the one with all bits set.
        for (const QByteArray length : {"09000000", "FFFFFF7F", "FFFFFFFF"}) {
            CDSIIStream stream = streamOf(length + "01000000 02000000");
            CQZString text("stale");
            quint32 next = 1;

            stream >> text >> next;

            QVERIFY(stream.hasError() && text.isNull());
            QCOMPARE(next, 0U);
        }

        CDSIIStream stream = streamOf("FFFFFF7F 01000000 02");
        TQZVector<quint32> numbers;
        stream >> numbers;
        // Reading stops at the element that is cut short, which stays in the list as 0, whatever
        // count was announced.
        QCOMPARE(numbers, TQZVector<quint32>({1, 0}));
        QVERIFY(stream.hasError());
    }

    void requestsNeedAConnection()
    {
        Rig rig;
        Client bystander;
        QCOMPARE(rig.client.ask(1), -1);

        rig.server.attach(rig.client);
        rig.server.attach(bystander);
        rig.client.setNotification(0xC0000001);
        const int handle = rig.client.ask(2);
        rig.server.answer(rig.server.lastMessage(), 0x80000000);
        rig.server.setPresent(false);
        settle();

        QCOMPARE(rig.client.ask(3), -1);
        // The requests made without a connection are missing here: they returned -1 and were not
        // kept for later.
        QCOMPARE(rig.server.takeMessages(),
                 QStringList({dsiSubscription(0xC0000001), dsiRequest(3, "02000000")}));
        QCOMPARE(rig.client.events,
                 QStringList({"connected", QString("answer to %1").arg(handle), "disconnected"}));
        QCOMPARE(bystander.events, QStringList({"connected", "disconnected"}));
        QVERIFY(rig.client.callbackThread != QThread::currentThread());
    }

    void callbacksWaitForTheCreatorsEventLoop()
    {
        Rig rig;
        DsiServiceManager::instance()->add(&rig.client);
        DsiServiceManager::instance()->receive({{"Echo"}, 0, DSI::DataResponse, DSI::RESULT_OK});
        DsiServiceManager::instance()->flush();
        // The message has gone in, yet the client has heard nothing, not even of its connection,
        // because its creator's event loop has not run.
        QCOMPARE(rig.client.events, QStringList());

        settle();
        QCOMPARE(rig.client.events, QStringList({"connected", "answer to -1"}));
    }

    void removalWaitsForTheRunningCallback()
    {
        Rig rig;
        rig.server.attach(rig.client);
        QSemaphore entered;
        rig.client.onResponse = [&] {
            entered.release();
            QThread::msleep(100);
        };
        // At 100 ms each these callbacks would take ten seconds, so many still wait when the
        // client is removed, and they have to be dropped.
        for (int i = 0; i < 100; ++i)
            DsiServiceManager::instance()->receive(
                {{"Echo"}, 0, DSI::DataResponse, DSI::RESULT_OK});
        // From here on the first callback has certainly begun, so the removal meets one in
        // progress.
        entered.acquire();

        DsiServiceManager::instance()->remove(&rig.client);
        const QStringList eventsAtRemoval = rig.client.events;
        settle();

        QCOMPARE(eventsAtRemoval.last(), "answer to -1");
        QCOMPARE(rig.client.events, eventsAtRemoval);
        QCOMPARE(rig.client.ask(1), -1);
    }
};

KIV_TEST_MAIN(TestDsiFramework)
#include "tst_dsiframework.moc"
