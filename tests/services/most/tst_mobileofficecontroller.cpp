/*
 * Tests how a MobileOfficeController keeps lists of phones and calls and joins the two. A call
 * names its phone by a device id only, so it is announced once the Bluetooth address of that phone
 * is known. The Rig turns the signals into short strings, which lets a test compare both the
 * content and the order of what was announced. Further tests cover the format of the records,
 * payloads cut short, reconnecting and very long lists.
 */
#include "services/most/mobileofficecontroller.h"
#include "support/kivtest.h"
#include "support/mostpeer.h"

using namespace test;

namespace {

// A phone record has 11 bytes: six of address, four of origin (0x00010002 is 65538) and one of id.
const QByteArray PhoneOne = "A1A2A3A4A5A6 00010002 01";
const QByteArray PhoneTwo = "B1B2B3B4B5B6 00000000 02";

// Builds one call record as hex text. Each string is wrapped in 02 and 00, which lets date and
// time vary in length. The id must be given as four hex digits and the device id as two, or the
// fields behind them shift.
QByteArray call(const QByteArray &id, const QByteArray &deviceId,
                const QByteArray &date = "24 12 26", const QByteArray &time = "18:05")
{
    return id + "02'Ann'00 02'+4912'00 83 02'" + date + "'00 02'" + time + "'00 04" + deviceId
           + "0105 01 06";
}

struct Rig
{
    Rig()
    {
        // Attaching comes before the connections, so whatever is raised while attaching is not
        // recorded.
        block.attach(controller);
        QObject::connect(&controller, &MobileOfficeController::deviceAdded,
                         [this](const DeviceMap &map) { events << QString("+%1").arg(map.id); });
        QObject::connect(&controller, &MobileOfficeController::deviceRemoved,
                         [this](const DeviceMap &map) { events << QString("-%1").arg(map.id); });
        QObject::connect(&controller, &MobileOfficeController::callsUpdated, [this] {
            // Writes down the calls held at the moment of the signal, each with the address filled
            // in from its phone, as in "7@a1a2a3a4a5a6".
            for (const Call &call : controller.calls())
                events << QString::number(call.id) + '@' + call.bluetoothAddress.toHex();
        });
    }

    /// What the controller announces for a list of phones, or of calls.
    QString phones(const QByteArray &records) { return report(0xD0A, "0000" + records); }
    QString calls(const QByteArray &records) { return report(0xD75, "0000 07" + records); }

    QString report(quint16 functionId, const QByteArray &payload)
    {
        block.status(functionId, payload);
        // Empties the record while returning it, so a report answers only for the events since the
        // last one.
        return std::exchange(events, {}).join(' ');
    }

    sim::MostBus bus;
    MostPeer block{bus, {0x51, 1}};
    MobileOfficeController controller;
    QStringList events;
};

} // namespace

class TestMobileOfficeController : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsPrintsAndWritesRecords()
    {
        Rig rig;
        rig.phones(PhoneOne);
        rig.calls(call("0102", "01"));
        const DeviceMap map = rig.controller.deviceMaps().value(0);
        const Call received = rig.controller.calls().value(0);

        QCOMPARE(printed(map).trimmed(),
                 R"(DeviceMap { bluetoothAddress: "a1a2a3a4a5a6", origin: 65538, id: 1 })");
        QCOMPARE(printed(received).trimmed(),
                 R"(Call { id: 258, name: "Ann", phoneNumer: "+4912", phoneType: 131, )"
                 R"(dateTime: "24.12.26-18:05", callType: 4, deviceId: 1, contactId: 261, )"
                 "pictureAvailable: true, trialCount: 6 }");
        // Writing the two records back must give the very bytes they were read from.
        QCOMPARE(sim::mostPayload(map, received), bytes(PhoneOne + call("0102", "01")));
        // The address always fills six bytes: "AB" is padded with four zeros and "ABCDEFG" loses
        // its last letter.
        QCOMPARE(sim::mostPayload(DeviceMap{"AB", 0, 1}, DeviceMap{"ABCDEFG", 0, 2}),
                 bytes("'AB'00000000 00000000 01 'ABCDEF' 00000000 02"));
    }

    void readsTheDate_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QDate>("expected");

        // Any separator will do, but the text must have two digits for each part. The year counts
        // from 2000, so 99 gives 2099.
        QTest::newRow("blanks") << "24 12 26" << QDate(2026, 12, 24);
        QTest::newRow("underscores") << "01_02_99" << QDate(2099, 2, 1);
        QTest::newRow("leap day of 2000") << "29.02.00" << QDate(2000, 2, 29);
        QTest::newRow("no leap year") << "29.02.01" << QDate();
        QTest::newRow("four-digit year") << "24.12.2026" << QDate();
        QTest::newRow("one-digit year") << "24.12.6" << QDate();
        QTest::newRow("no year") << "24.12." << QDate();
        QTest::newRow("empty") << "" << QDate();
    }

    void readsTheDate()
    {
        QFETCH(QString, date);
        QFETCH(QDate, expected);
        MostDataStream stream(bytes(call("0001", "01", date.toUtf8())));
        Call received;

        stream >> received;

        // A bad date voids the time as well: the result is a null QDateTime, not 18:05 on some
        // default day.
        QCOMPARE(received.dateTime,
                 expected.isValid() ? QDateTime(expected, QTime(18, 5)) : QDateTime());
        // The last field of the record, so a right value shows that an odd date did not throw off
        // the reading of what follows.
        QCOMPARE(received.trialCount, 6);
    }

    void announcesPhones()
    {
        Rig rig;

        QCOMPARE(rig.phones(PhoneOne), "+1");
        QCOMPARE(rig.phones(PhoneOne), "");
        // New phones are announced before those that left.
        QCOMPARE(rig.phones(PhoneTwo), "+2 -1");
        // A list with a leading number other than 0000 is ignored. The next line proves it: phone
        // 1 still counts as new there.
        QCOMPARE(rig.report(0xD0A, "0001" + PhoneOne), "");
        QCOMPARE(rig.phones(PhoneOne + PhoneTwo), "+1");
    }

    void callsWaitForTheirPhone()
    {
        Rig rig;

        // Both phones are unknown, so the calls wait in silence. The record FFFF marks the end of
        // the list and is never announced as a call.
        QCOMPARE(rig.calls(call("0007", "01") + call("0008", "02") + call("FFFF", "01")), "");
        QCOMPARE(rig.phones(PhoneOne), "+1 7@a1a2a3a4a5a6");
        // Call 7 was announced with phone 1 and is not repeated when phone 2 releases call 8.
        QCOMPARE(rig.phones(PhoneOne + PhoneTwo), "+2 8@b1b2b3b4b5b6");
        QCOMPARE(rig.phones(PhoneTwo), "-1");
        QVERIFY(rig.controller.calls().isEmpty());

        // The phone has left, but its address is remembered.
        QCOMPARE(rig.calls(call("0009", "01")), "9@a1a2a3a4a5a6");
        // Unlike an unchanged list of phones, an unchanged list of calls is announced again.
        QCOMPARE(rig.calls(call("0009", "01")), "9@a1a2a3a4a5a6");
        QCOMPARE(rig.report(0xD75, "0001 00" + call("000A", "01")), "");
    }

    void anEndRecordAloneEmptiesTheCalls()
    {
        Rig rig;

        QCOMPARE(rig.calls(call("0007", "01")), "");
        // The new list replaces the waiting call 7, so phone 1 brings no call with it afterwards.
        QCOMPARE(rig.calls(call("FFFF", "01")), "");
        QCOMPARE(rig.phones(PhoneOne), "+1");
        QVERIFY(rig.controller.calls().isEmpty());
    }

    void hearsEachListOnceAfterReconnecting()
    {
        Rig rig;
        const QStringList subscriptions{mostSubscription(0xD0A), mostSubscription(0xD75)};
        QCOMPARE(rig.block.takeRequests(), subscriptions);

        rig.block.setPresent(false);
        rig.block.setPresent(true);

        QCOMPARE(rig.block.takeRequests(), subscriptions);
        // A handler connected a second time on the return of the block would show up here as a
        // doubled entry.
        QCOMPARE(rig.phones(PhoneOne), "+1");
        QCOMPARE(rig.calls(call("0007", "01")), "7@a1a2a3a4a5a6");
    }

    void survivesEveryCut()
    {
        Rig rig;

        rig.block.putEveryCut(0xD0A, Most::Status, "0000" + PhoneOne + PhoneTwo);
        rig.block.putEveryCut(0xD75, Most::Status, "0000 00" + call("0007", "01"));
        // The cuts may announce all sorts of things; what matters is that a whole call still finds
        // the full address afterwards.
        rig.events.clear();

        QCOMPARE(rig.calls(call("0007", "01")), "7@a1a2a3a4a5a6");
    }

    // A phone cut inside its address would be taken as the phone 0.
    void takesNoPhoneOfACutList()
    {
        Rig rig;
        const QList<DeviceMap> whole{{QByteArray::fromHex("A1A2A3A4A5A6"), 0x00010002, 1},
                                     {QByteArray::fromHex("B1B2B3B4B5B6"), 0, 2}};
        const auto fault = [&]() -> QString {
            for (const QString &event : std::exchange(rig.events, {})) {
                // The cut list grows from one payload to the next, so no phone may leave either,
                // and "-1" counts as a fault.
                if (event != "+1" && event != "+2")
                    return "announced " + event;
            }
            for (const DeviceMap &map : rig.controller.deviceMaps()) {
                if (!whole.contains(map))
                    return "holds " + printed(map);
            }
            return {};
        };
        QCOMPARE(rig.block.putEveryCut(0xD0A, Most::Status, "0000" + PhoneOne + PhoneTwo, fault),
                 QString());

        const LogCapture log;
        // Two bytes of header, 11 for the first phone and two of the second make the 15 bytes of
        // the warning.
        rig.block.status(0xD0A, "0000" + PhoneOne + "B1B2");
        QCOMPARE(rig.controller.deviceMaps(), whole.mid(0, 1));
        QCOMPARE(log.count(QtWarningMsg,
                           "void AbstractMostEventFilter::emitFromPayload(const QMetaMethod&, "
                           "const QByteArray&) Dropping the last record of a payload of 15 bytes, "
                           "cut short, for \"deviceMapsListChanged(ushort,QList<DeviceMap>)\""),
                 1);
    }

    // Comparing each phone with each would not end in time.
    void comparesVeryLongListsOfPhones()
    {
        Rig rig;
        QList<DeviceMap> maps;
        // The phones differ in their origin alone. Comparing all pairs would take 60000 times
        // 60000, or 3.6 billion, steps.
        for (quint32 origin = 0; origin < 60000; ++origin)
            maps.append({"ABCDEF", origin, 1});
        rig.controller.updateDeviceMapsList(0, maps);
        rig.events.clear();

        maps.last().id = 2;
        rig.controller.updateDeviceMapsList(0, maps);
        // A phone is identified by its whole record, so a new id on the same address and origin is
        // one phone added and one removed.
        QCOMPARE(rig.events, QStringList({"+2", "-1"}));
    }
};

KIV_TEST_MAIN(TestMobileOfficeController)
#include "tst_mobileofficecontroller.moc"
