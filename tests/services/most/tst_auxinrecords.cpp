/*
 * Checks how the records of the auxiliary input are read from and written to a byte stream, and
 * how they compare and print. Most tests spell a record in hex, pass it through decoded() or
 * encoded(), and compare values, remaining bytes or logged errors. Pages and filters use bit masks
 * to tell which fields follow, so many cases turn on masks with unreadable or absent fields.
 */
#include "platform/most/mostbytestream.h"
#include "services/most/streamables/auxinstreams.h"
#include "support/deadline.h"
#include "support/kivtest.h"

using namespace test;

namespace {

using Field = AuxInController::FilterField;

// The value starts out value-initialized, so whatever the stream does not fill keeps its default.
template<typename T>
T decoded(const QByteArray &spelling)
{
    MostDataStream stream(bytes(spelling));
    T value{};
    stream >> value;
    return value;
}

// Writes through a QVariant, so this also covers finding the type's own operator from inside the
// variant.
template<typename T>
QByteArray encoded(const T &value)
{
    MostDataStream stream;
    stream << QVariant::fromValue(value);
    return stream.data();
}

// A variant that holds some other type yields an empty id here, so a field read as the wrong kind
// fails the comparison.
QByteArray idOf(const QVariant &value)
{
    return value.value<MostShortByteStream>().bytes.toHex();
}

} // namespace

class TestAuxInRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsEveryKindOfField()
    {
        // The mask 10C0337F has bits 0 to 6, 8, 9, 12, 13, 22, 23 and 28 set, 14 in all, and the
        // values follow in that order. An id's byte is its field number and a text is the letter
        // that far after a, so a value filed under the wrong field shows up.
        const auto page = decoded<AuxInController::AudioMetaData>(
            "04 10C0337F  01 00  02 'b' 00  01 02  02 'd' 00  01 04  02 'f' 00  01 06  02 'i' 00"
            "01 09  02 'm' 00  01 0D  02 'w' 00  01 17  01020304");

        QCOMPARE(page.values.size(), 14);
        for (const int field : {0, 2, 4, 6, 9, 13, 23})
            QCOMPARE(idOf(page.values[Field(field)].value(0)), QByteArray(1, char(field)).toHex());
        for (const int field : {1, 3, 5, 8, 12, 22})
            QCOMPARE(page.values[Field(field)], QVariantList{QString(QChar('a' + field))});
        QCOMPARE(quint32(page.values[Field(28)].value(0).value<AuxInController::AudioType>()),
                 0x01020304u);
    }

    void skipsAFieldThatItCannotRead()
    {
        const LogCapture log;
        // Mask 83 adds field 7, which has no reader. It takes no bytes and is reported once per
        // row, so the fields around it stay aligned.
        auto page = decoded<AuxInController::AudioMetaData>("01 83  01 0A 02 'A' 00  00 02 'B' 00");

        const QString line = "MostDataStream& operator>>(MostDataStream&, "
                             "AuxInController::AudioMetaData&) No function for reading field: 7";
        QCOMPARE(log.lines(QtCriticalMsg), QStringList({line, line}));
        QCOMPARE(page.values.size(), 2);
        QCOMPARE(page.values[Field(1)], QVariantList({"A", "B"}));

        // The id column now has two entries and the name column one. The second row is still
        // written, with its empty id as 00 and nothing for the name.
        page.values[Field(1)].removeLast();
        QCOMPARE(encoded(page), bytes("01 83  01 0A 02 'A' 00  00"));
    }

    void reportsUnknownFieldsInEveryRow()
    {
        const LogCapture log;
        // Five mask bytes reach bit 39: the FF sets fields 32 to 39, and the final 01 sets field
        // 0. Each 00 is an empty id and thus a whole row, giving 100 rows with 8 errors each.
        const auto page = decoded<AuxInController::AudioMetaData>("05 FF00000001"
                                                                  + QByteArray("00").repeated(100));
        QCOMPARE(page.values[Field(0)].size(), 100);
        QCOMPARE(log.count(QtCriticalMsg, "No function for reading field:"), 8 * 100);
    }

    void endsOnRowsWithoutBytes()
    {
        for (const QByteArray mask : {"00", "01 00", "01 80"}) {
            // A page that never ends would hold the program until ctest's limit.
            const Deadline deadline("Reading or writing a page", 2);
            const LogCapture log;
            // None of these masks lets a row use up AA BB, so reading must stop by itself. With
            // mask 80 one row is tried, hence the single error.
            auto page = decoded<AuxInController::AudioMetaData>(mask + "AA BB");
            QVERIFY(page.values.isEmpty());
            QCOMPARE(log.count(QtCriticalMsg), mask == "01 80" ? 1 : 0);
            page.values.insert(Field(1), {"not in the mask"});
            QCOMPARE(encoded(page), bytes(mask));
        }
    }

    void readsAndWritesAFilter()
    {
        const QByteArray spelling = "01020304  01 03  01 06  02 'A' 00  02 0A0B  00";
        // The extra EE must remain unread: a filter ends with its closing 00 and may not take
        // bytes of what follows.
        MostDataStream stream(bytes(spelling + "EE"));
        AuxInController::MetaDataQueryFilter filter;

        stream >> filter;

        QCOMPARE(stream.readAll(), bytes("EE"));
        QCOMPARE(filter.selector, 0x01020304u);
        QCOMPARE(filter.filterMap.value(Field(1)), "A");
        QCOMPARE(idOf(filter.filterMap.value(Field(2))), "0a0b");
        QCOMPARE(encoded(filter), bytes(spelling));
        // Mask 06 announces fields 1 and 2, but the bytes run out after the text, so only that one
        // value is kept.
        QCOMPARE(decoded<AuxInController::MetaDataQueryFilter>("00000000 00 01 06  02 'A' 00")
                     .filterValues,
                 QVariantList{"A"});

        const LogCapture log;
        QVERIFY(decoded<AuxInController::MetaDataQueryFilter>("00000000 00 01 80 00")
                    .filterValues.isEmpty());
        QCOMPARE(log.lines(QtCriticalMsg),
                 QStringList("MostDataStream& operator>>(MostDataStream&, "
                             "AuxInController::MetaDataQueryFilter&) No function for reading "
                             "field: 7"));
    }

    void doesNotWriteWhatOnlyTheBlockSends()
    {
        const LogCapture log;
        QCOMPARE(encoded(QList<AuxInController::DeviceInfo>{{}, {}}), "");
        QCOMPARE(encoded(AuxInController::SessionState()), "");
        // One message for each of the two devices and one for the session state.
        QCOMPARE(log.count(QtCriticalMsg, "Not implemented!"), 3);
    }

    void ordersTracksByTheirTitleIds()
    {
        AuxInController::Track first, second;
        QVERIFY(first.isEmpty());
        first.composer.name = "Z";
        QVERIFY(!first.composer.isEmpty() && !first.isEmpty());

        // The names would order these the other way round. The byte 82 also has its top bit set,
        // so comparing ids as signed bytes would wrongly put the second track first.
        first.title = {bytes("00 01"), "Z"};
        second.title = {bytes("00 82"), "A"};
        QVERIFY(first < second && !(second < first));
    }

    void prints()
    {
        QCOMPARE(printed(AuxInController::SessionState()).trimmed(),
                 "AuxInController::SessionState { id: 0, controller: 0, sessionId: 0, queryId: 0, "
                 "queryStatus: 3, queryType: 0, queryError: 255 }");
        QCOMPARE(printed(AuxInController::Playlist(bytes("0A0B"), "Mix")),
                 R"(AuxInController::Playlist { id: "0a0b", name: "Mix" } )");
        // QString::arg() replaces every %1, so the one empty IdString fills all five places.
        QCOMPARE(printed(AuxInController::Track()),
                 QString("AuxInController::Track { title: %1, album: %1, artist: %1, genre: %1, "
                         "composer: %1 } ")
                     .arg(R"(AuxInController::IdString { id: "", name: "" } )"));
    }
};

KIV_TEST_MAIN(TestAuxInRecords)
#include "tst_auxinrecords.moc"
