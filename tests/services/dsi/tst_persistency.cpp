/*
 * Checks how Persistency loads its settings from a DSI component, keeps them in a cache and hands
 * them back. The first delivery of data fills the cache and makes the service ready, store()
 * changes the cache, and a signal from the component asks for its content, so the order of these
 * steps decides what a test sees. Two tests use a simulated component that keeps records; the
 * others use a Rig, whose peer sends payloads written by hand. A record is one byte for the
 * setting followed by JSON text.
 */
#include "services/persistency/persistency.h"
#include "simulator/dsi/persistencycomponent.h"
#include "support/dsipeer.h"
#include "support/kivtest.h"

using namespace test;

namespace {

constexpr quint32 Data = 0x80000000;
constexpr quint32 Signal = 0x80000001;
// Lengths include the terminating zero: Speech takes 7 bytes and one of padding, kivSpeech takes
// 10, and nothing follows that would need padding.
constexpr char Names[] = "07000000 'Speech' 00 00 0A000000 'kivSpeech' 00";

/// A pack with all that stands before its data.
QByteArray pack(const QByteArray &number, const QByteArray &data)
{
    return number + "04000000 0100 0000 00000000 00000000 00000000" + data;
}

QByteArray delivery()
{
    // The third number is the count of packs. Each data length of 8 is the setting byte plus 7
    // characters of JSON, so no padding is needed before the next pack.
    return "01000000 04000000 02000000" + pack("01000000", R"(08000000 00 '{"a":1}')")
           + pack("02000000", R"(08000000 03 '{"b":2}')");
}

struct Rig
{
    // The log is declared first, so it also captures what the members after it write while they
    // are built. The spy exists before settle() runs, so an early ready() would be counted.
    LogCapture log;
    sim::DsiNetwork network;
    DsiPeer peer{network, "Persistency"};
    Persistency settings{Persistency::Speech};
    QSignalSpy ready{&settings, &Persistency::ready};

    Rig() { settle(); }
};

} // namespace

class TestPersistency : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aSettingComesBackInANewService()
    {
        sim::DsiNetwork network;
        sim::PersistencyComponent component(network);
        const QJsonObject value{{"name", "Größe"}, {"value", 2}};
        {
            // The scope destroys the first service, so the value can reach the second one only
            // through the component's records.
            Persistency before(Persistency::Speech);
            settle();
            QVERIFY(before.isReady());
            before.store(Persistency::DialogMode, value);
            // store() alone only changes the cache; the component has to collect it before the
            // service goes away.
            component.collect();
            settle();
        }
        QCOMPARE(component.records(), {bytes(R"(03 '{"name":"Größe","value":2}')")});

        Persistency after(Persistency::Speech);
        settle();
        QCOMPARE(after.fetch(Persistency::DialogMode), QJsonValue(value));
        // A setting that was never stored reads as a null value, and the raw form of a JSON
        // setting is empty.
        QCOMPARE(after.fetch(Persistency::Offboard), QJsonValue());
        QCOMPARE(after.fetchRaw(Persistency::DialogMode), QByteArray());
        QCOMPARE(after.drivingMode(), 0);
    }

    void eachLoginNamesTheIdsOnceMore()
    {
        Rig rig;
        rig.peer.setPresent(false);
        rig.peer.setPresent(true);

        // These are Data and Signal in little-endian order. The second login sends four ids,
        // because the two are added to the list again.
        const QByteArray ids = "00000080 01000080";
        QCOMPARE(rig.peer.takeMessages(),
                 QStringList({dsiRequest(0, "02000000" + ids + Names),
                              dsiRequest(0, "04000000" + ids + ids + Names)}));
    }

    void onlyTheFirstDeliveryCounts()
    {
        Rig rig;
        QVERIFY(!rig.settings.isReady());
        rig.peer.tell(Data, delivery());
        QVERIFY(rig.settings.isReady());
        // Setting byte 03 of the second pack is DialogMode.
        QCOMPARE(rig.settings.fetch(Persistency::DialogMode), QJsonValue(QJsonObject{{"b", 2}}));
        QCOMPARE(
            rig.log.lines(QtDebugMsg).filter("Initial setting"),
            QStringList({"virtual void PersistencyDsiPrivate::informationReceiveData(unsigned "
                         "int, DSYSPersistencyTypes::EScope, TQZVector<DSYSPersistency::Pack>&) "
                         "Initial setting 0 -> QJsonValue(object, QJsonObject({\"a\":1}))",
                         "virtual void PersistencyDsiPrivate::informationReceiveData(unsigned "
                         "int, DSYSPersistencyTypes::EScope, TQZVector<DSYSPersistency::Pack>&) "
                         "Initial setting 3 -> QJsonValue(object, QJsonObject({\"b\":2}))"}));

        // A value stored after the first delivery must outlive the next one, and ready() must not
        // be emitted a second time.
        rig.settings.store(Persistency::Offboard, true);
        rig.peer.setPresent(false);
        rig.peer.setPresent(true);
        rig.peer.tell(Data, delivery());
        QCOMPARE(rig.settings.fetch(Persistency::Offboard), QJsonValue(true));
        QCOMPARE(rig.ready.size(), 1);
    }

    void oddRecordsAreDroppedOrEmptied()
    {
        sim::DsiNetwork network;
        sim::PersistencyComponent component(network);
        component.setRecords(
            {{}, bytes("00"), bytes("FF '{}'"), bytes("01 '{oops'"), bytes("C8 '{}'")});
        const Persistency settings(Persistency::Speech);
        settle();
        component.collect();
        settle();

        // The empty record, the one with a setting byte but no text and the one for FF disappear.
        // Broken JSON is replaced by an empty object, and C8, though no setting used here, is
        // kept.
        QCOMPARE(component.records(), QByteArrayList({bytes("01 '{}'"), bytes("C8 '{}'")}));
    }

    void handsOverTheCacheOnlyWhenAsked()
    {
        Rig rig;
        rig.peer.takeMessages();
        // Before the first delivery there is nothing to hand over, so this signal must stay
        // unanswered.
        rig.peer.tell(Signal, "09000000 04000000 01000000");
        rig.peer.tell(Data, delivery());
        // Neither value is an object. Of the two stores just one leaves a pack, with setting byte
        // 02 and the text {}.
        rig.settings.store(Persistency::LocationTracking, "no object");
        rig.settings.store(Persistency::DeviceFlags, QJsonValue());
        rig.peer.tell(Signal, "09000000 04000000 03000000");
        QCOMPARE(rig.peer.takeMessages(), QStringList());

        rig.peer.tell(Signal, "09000000 02000000 01000000");
        rig.peer.tell(Signal, "0A000000 02000000 02000000");
        // Packs are numbered from 1 whatever their setting is. The middle one has 3 bytes of data,
        // so one zero pads it to 4 before the next number.
        const QByteArray packs = pack("01000000", R"(08000000 00 '{"a":1}')")
                                 + pack("02000000", "03000000 02 '{}' 00")
                                 + pack("03000000", R"(08000000 03 '{"b":2}')");
        // Each reply repeats the first number of its signal, 09 or 0A; the second one carries a
        // count of zero packs.
        QCOMPARE(rig.peer.takeMessages(),
                 QStringList({dsiRequest(2, "09000000 04000000 03000000" + packs),
                              dsiRequest(2, "0A000000 04000000 00000000")}));
        QVERIFY2(rig.log.containsLine(QtDebugMsg, "void PersistencyDsiPrivate::requestStore("
                                                  "unsigned int, DSYSPersistencyTypes::EScope, "
                                                  "DSYSPersistencyTypes::ESignal) 0 QJsonValue("
                                                  R"(object, QJsonObject({"a":1})))"),
                 qPrintable(rig.log.lines(QtDebugMsg).filter("requestStore").join('\n')));
    }

    void theCacheIsCollectedWhileTheHostStores()
    {
        // The race-checking build reports a cache that both threads use without the lock.
        Rig rig;
        for (int i = 0; i < 500; ++i) {
            rig.peer.tellAtOnce(Data, delivery());
            rig.peer.tellAtOnce(Signal, "09000000 04000000 01000000");
            rig.settings.store(Persistency::LocationTracking, QJsonObject{{"n", i}});
            (void)rig.settings.isReady();
        }
        settle();

        // The last pass stores n = 499, and none of the repeated deliveries may put an older state
        // in its place.
        QCOMPARE(rig.settings.fetch(Persistency::LocationTracking),
                 QJsonValue(QJsonObject{{"n", 499}}));
        QCOMPARE(rig.settings.fetch(Persistency::DialogMode), QJsonValue(QJsonObject{{"b", 2}}));
    }

    void aDamagedDeliveryIsNotTakenForTheSettings()
    {
        Rig rig;
        rig.peer.tellEveryCut(Data, delivery());
        // Read as signed 32-bit numbers these are the largest value and -1. They are claimed first
        // as the count of packs, then as the length of a pack's data.
        for (const QByteArray claim : {"FFFFFF7F", "FFFFFFFF"}) {
            rig.peer.tell(Data, "01000000 04000000" + claim + pack("01000000", "03000000 00 '{}'"));
            rig.peer.tell(Data, "01000000 04000000 01000000" + pack("01000000", claim + "00 '{}'"));
        }
        QVERIFY(!rig.settings.isReady());
        QCOMPARE(rig.settings.fetch(Persistency::Offboard), QJsonValue());

        // The damaged deliveries must not use up the one that counts: an intact one still makes
        // the service ready, once.
        rig.peer.tell(Data, delivery());
        QCOMPARE(rig.ready.size(), 1);
    }

    void failuresAreLogged()
    {
        Rig rig;
        // With a failing result, id 0 stands for the login request and id 2 for the request that
        // stores data.
        rig.peer.tell(0, {}, DSI::RESULT_REQUEST_BUSY);
        rig.peer.tell(2, {}, DSI::RESULT_REQUEST_ERROR);
        // The payload is whole, but the invalid result alone must keep it out of the cache. The
        // logged 2147483648 is Data in decimal.
        rig.peer.tell(Data, delivery(), DSI::RESULT_INVALID);

        QCOMPARE(
            rig.log.lines(QtWarningMsg),
            QStringList({"virtual void PersistencyDsiPrivate::registerLoginFailed(DSI::"
                         "ResultType) Error type: RESULT_REQUEST_BUSY",
                         "virtual void PersistencyDsiPrivate::requestStoreDataFailed(DSI::"
                         "ResultType) Result type: RESULT_REQUEST_ERROR",
                         "virtual void PersistencyDsiPrivate::responseInvalid(DSYSPersistency::"
                         "UpdateIdEnum) Update enum id: 2147483648"}));
        QVERIFY(!rig.settings.isReady());
    }
};

KIV_TEST_MAIN(TestPersistency)
#include "tst_persistency.moc"
