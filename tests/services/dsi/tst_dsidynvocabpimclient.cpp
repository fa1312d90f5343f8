/*
 * Tests DsiDynVocabPimClient, which asks a component to create and validate vocabularies and keeps
 * the table that the component publishes. Creation answers carry only a descriptor and validation
 * answers only ids, so the client has to remember which device each request was for and find it
 * again by the request's handle. Most of the cases send hand-written payloads through a simulated
 * peer. EagerComponent instead answers while the request is still being sent, to test that the
 * device is known by then.
 */
#include "services/dsi/dsidynvocabpimclient.h"
#include "support/dsipeer.h"
#include "support/kivtest.h"

#include <QThread>

using namespace test;
using Item = DsiDynVocabPimClient::DvsTableItem;
using Ids = QList<quint64>;

namespace {

constexpr quint32 Created = 0x80000000;
constexpr quint32 Validated = 0x80000001;
constexpr quint32 Table = 0xC0000000;

// After the count, each item is a zero word, an id, a version and a last word that is read as
// isOnline: 2 gives true, 0 gives false. Numbers are little-endian, so the first id is
// 0x010000000000002A. Its top byte is set, and an id cut to 32 bits would not compare equal.
constexpr char TwoItems[] = "02000000 00000000"
                            "2A00000000000001 0700000000000000 02000000 00000000"
                            "2B00000000000000 0800000000000000 00000000";
constexpr char TwoIds[] = "02000000 FFFFFFFF 0A00000000000001 FFFFFFFF 00000000 0B00000000000000";

struct Rig
{
    LogCapture log;
    sim::DsiNetwork network;
    DsiPeer peer{network, "DSpeechOrvPimDynVocab"};
    DsiDynVocabPimClient client;
    QSignalSpy tableChanged{&client, &DsiDynVocabPimClient::dvsTableChanged};
    QSignalSpy created{&client, &DsiDynVocabPimClient::dvsCreated};
    QSignalSpy validated{&client, &DsiDynVocabPimClient::dvsIdsValidated};

    // Attaches the client once the spies and the log are in place, so nothing it does on
    // connecting is missed.
    Rig() { peer.attach(client); }
};

/// A component that answers each request from inside the send, on the framework's thread, and lets
/// the send return only a while later: an answer can then be processed before its request is done.
/// A validation is answered with the id that was asked, a creation with the id as descriptor.
class EagerComponent : public DsiTransport
{
public:
    EagerComponent()
    {
        // The transport has to be in place before the server is announced, because clients may
        // start sending as soon as they are connected.
        DsiServiceManager::instance()->setTransport(this);
        DsiServiceManager::instance()->serverAppeared(Interface);
    }
    ~EagerComponent() override { DsiServiceManager::instance()->setTransport(nullptr); }

private:
    static constexpr char Interface[] = "DSpeechOrvPimDynVocab";

    void send(const DsiMessage &request) override
    {
        // Subscriptions pass through here as well and get no answer.
        if (request.type != DSI::REQUEST)
            return;

        quint64 askedId = 0;
        CDSIIStream stream(request);
        // A validation request starts with a counted list of ids, a creation request directly with
        // the id of the device.
        if (request.id == 1)
            stream.readCounted([&] { stream >> askedId; });
        else
            stream >> askedId;
        const QByteArray payload = request.id == 1
                                       ? sim::dsiPayload(qint32(1), quint32(0), askedId)
                                       : sim::dsiPayload(CQZString(QByteArray::number(askedId)));
        // Client id and handle are copied from the request, since they are what leads the answer
        // back to its sender.
        DsiServiceManager::instance()->receive({{Interface},
                                                request.clientId,
                                                DSI::DataResponse,
                                                DSI::RESULT_OK,
                                                request.id == 1 ? Validated : Created,
                                                request.handle,
                                                payload});
        QThread::msleep(20);
    }
};

} // namespace

class TestDsiDynVocabPimClient : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sendsOnlyWhileConnected()
    {
        Rig rig;
        QVERIFY(rig.client.requestCreateDvs({42, 7, true}, "/ä") > 0);
        QVERIFY(rig.client.requestValidateDvsIds(42, {10, 11}) > 0);
        QVERIFY(rig.client.setNotification(Table, false) > 0);
        // The subscription comes first because the client makes it on connecting. In the creation
        // request 04000000 counts the bytes of the path: one for the slash, two for ä in UTF-8 and
        // one for the final zero. Device 42 is missing from the validation request, so only the
        // client can tell later whom the answer concerns.
        const QStringList expected{
            dsiSubscription(Table),
            dsiRequest(0, "2A00000000000000 04000000 '/ä' 00 0700000000000000"),
            dsiRequest(1, "02000000 00000000 0A00000000000000 00000000 00000000"
                          "0B00000000000000 00000000"),
            dsiMessage(257, Table, "00000000")};
        QCOMPARE(rig.peer.takeMessages(), expected);
        const DsiInterface interface = rig.peer.lastMessage().interface;
        QCOMPARE(interface.role, "PIM");
        QVERIFY(interface.majorVersion == 2 && interface.minorVersion == 0);

        rig.peer.setPresent(false);
        settle();
        // Without the component a request returns -1 and is not kept for later, while one that was
        // sent returns a positive number.
        QCOMPARE(rig.client.requestCreateDvs({}, {}), -1);
        QCOMPARE(rig.client.requestValidateDvsIds(42, {10}), -1);
        QCOMPARE(rig.peer.takeMessages(), QStringList());
    }

    void keepsTheLastTable()
    {
        Rig rig;
        rig.peer.tell(Table, TwoItems, DSI::RESULT_DATA_OK);
        // The same table again replaces the first one, so there are still two items and not four,
        // and the signal is emitted even though nothing changed.
        rig.peer.tell(Table, TwoItems, DSI::RESULT_DATA_OK);

        QCOMPARE(rig.client.dvsTable(),
                 QList<Item>({{0x010000000000002A, 7, true}, {43, 8, false}}));
        QCOMPARE(rig.tableChanged.size(), 2);
        QCOMPARE(
            printed(rig.client.dvsTable().constLast()).trimmed(),
            "DsiDynVocabPimClient::DvsTableItem { dvsId: 43, dvsVersion: 8, isOnline: false }");
    }

    void theTableCanBeReadWhileItArrives()
    {
        // The race-checking build reports a table that is read and replaced without its lock.
        Rig rig;
        for (int i = 0; i < 100; ++i) {
            // Sizes alternate between 2 and 0, starting from an empty table. Each new size differs
            // from the one before, so the wait cannot be satisfied by the old table.
            const int size = i % 2 ? 0 : 2;
            rig.peer.tellAtOnce(Table, size ? TwoItems : "00000000");
            QVERIFY2(spinUntil([&] { return rig.client.dvsTable().size() == size; }),
                     qPrintable(QString("a table of %1 items").arg(size)));
        }
    }

    void anAnswerNamesTheDeviceOfItsRequestOnce()
    {
        Rig rig;
        rig.client.requestValidateDvsIds(1, {10});
        const DsiMessage first = rig.peer.lastMessage();
        rig.client.requestCreateDvs({2, 7, true}, "file");
        const DsiMessage second = rig.peer.lastMessage();

        // The answers arrive in the opposite order of the requests. The invalid one is logged and
        // must leave the device remembered, because the good answer after it still has to name
        // device 2.
        rig.peer.answer(second, Created, {}, DSI::RESULT_INVALID);
        rig.peer.answer(second, Created, "03000000 'ä' 00");
        rig.peer.answer(first, Validated, TwoIds);
        // The device was forgotten with the first good answer, so a second one is reported with
        // device 0 and an empty descriptor.
        rig.peer.answer(second, Created, "00000000");
        rig.peer.tell(0x80000002);

        QCOMPARE(rig.created, QList<QVariantList>({{2ULL, "ä"}, {0ULL, ""}}));
        QCOMPARE(rig.validated.size(), 1);
        QCOMPARE(rig.validated.at(0).at(0), 1ULL);
        QCOMPARE(rig.validated.at(0).at(1).value<Ids>(), Ids({0x010000000000000A, 11}));
        // The log gives ids in decimal: 2147483648 is 0x80000000, the creation answer, and
        // 2147483650 is 0x80000002, which the client does not handle.
        QCOMPARE(rig.log.count(QtWarningMsg, "Invalid response: 2147483648"), 1);
        QCOMPARE(rig.log.count(QtWarningMsg, "Unhandled response: 2147483650"), 1);
    }

    void anAnswerDuringTheSendNamesItsOwnDevice()
    {
        EagerComponent component;
        // Declared after the component, so the client is gone before the transport is taken away.
        DsiDynVocabPimClient client;
        QStringList answers;
        connect(&client, &DsiDynVocabPimClient::dvsIdsValidated,
                [&](qulonglong device, const Ids &ids) {
                    answers.append(QString("device %1 validated %2").arg(device).arg(ids.value(0)));
                });
        connect(&client, &DsiDynVocabPimClient::dvsCreated,
                [&](qulonglong device, const QString &descriptor) {
                    answers.append(QString("device %1 created %2").arg(device).arg(descriptor));
                });
        DsiServiceManager::instance()->add(&client);
        // Lets the client connect first, as requests made before that would return -1.
        settle();

        QStringList expected;
        for (const quint64 device : {1, 2, 3, 4}) {
            // The device also serves as the id to validate, and the component sends it back. Both
            // numbers in an answer must therefore agree, and a mix-up with the previous request
            // shows as two different ones.
            QVERIFY(client.requestValidateDvsIds(device, {device}) > 0);
            QVERIFY(client.requestCreateDvs({device, 1, true}, "file") > 0);
            // One arg call replaces both occurrences of %1.
            expected << QString("device %1 validated %1").arg(device)
                     << QString("device %1 created %1").arg(device);
        }
        settle();

        QCOMPARE(answers, expected);
    }

    void aDamagedMessageCostsNoMoreThanItsSize()
    {
        Rig rig;
        rig.peer.tellEveryCut(Table, TwoItems);
        QCOMPARE(rig.client.dvsTable().size(), 2);
        rig.peer.tellEveryCut(Validated, TwoIds);
        // What was cut off reads as zero: the count still promises two ids, so the second is there
        // with the value 0.
        QCOMPARE(rig.validated.last().at(1).value<Ids>(), Ids({0x010000000000000A, 0}));
        rig.peer.tellEveryCut(Created, "03000000 'ab' 00");
        // A descriptor that is cut short comes out empty and not as its first letters.
        QCOMPARE(rig.created.last().at(1), "");

        // The counts claim 0x7FFFFFFF and 0xFFFFFFFF entries, but only 12 bytes follow, enough for
        // one at most. Reserving memory by the count, or looping up to it, would exhaust the
        // process or hang it.
        for (const QByteArray count : {"FFFFFF7F", "FFFFFFFF"}) {
            for (const quint32 id : {Table, Validated, Created})
                rig.peer.tell(id, count + "01000000 0100000000000000");
            QVERIFY(rig.client.dvsTable().size() <= 1);
            QVERIFY(rig.validated.last().at(1).value<Ids>().size() <= 1);
            QCOMPARE(rig.created.last().at(1), "");
        }
    }
};

KIV_TEST_MAIN(TestDsiDynVocabPimClient)
#include "tst_dsidynvocabpimclient.moc"
