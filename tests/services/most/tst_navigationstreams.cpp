/*
 * Checks the byte layout, debug text and log lines of navigation records sent over MOST. Small
 * builders make LocationDescriptor values, table rows pair them with an expected spelling, and
 * written() or compareLayout() brings both sides into spaced hex. Spellings go through bytes(),
 * which takes hex digits mixed with quoted text. Records that fit are checked in both directions.
 * Other tests write values that do not fit, or read payloads that end early or nest too deeply,
 * and check what is kept, logged or set as stream status.
 */
#include "services/most/streamables/navigationmoststreams.h"
#include "support/kivtest.h"

using namespace test;

namespace {

// The two bytes of the criterion 0x0102 differ, so a swapped byte order would show. It is the 0102
// that the tests put in front of a row's expected bytes, and it prints as 258. Numbers are passed
// as decimal text: piece(2, "255") is written as the single value byte FF.
LocationDescriptor piece(quint8 dataType, const QByteArray &value = {})
{
    LocationDescriptor descriptor;
    descriptor.selectionCriterionType = 0x0102;
    descriptor.dataType = dataType;
    descriptor.data.bytes = value;
    return descriptor;
}

LocationDescriptor captioned(quint8 dataType)
{
    LocationDescriptor descriptor = piece(dataType);
    descriptor.data.code = 0x01020304;
    descriptor.data.caption = "Exit";
    return descriptor;
}

// Adds one level of type 33 (0x21). Its bytes are the inner type 09, a four-byte count and then
// the inner descriptors, each with its own criterion and data type.
LocationDescriptor nested(const LocationDescription &description)
{
    LocationDescriptor descriptor = piece(33);
    descriptor.data.type = 9;
    descriptor.data.locationDescription = description;
    return descriptor;
}

LocationDescriptor category()
{
    LocationDescriptor descriptor = piece(37);
    descriptor.data.level = 1;
    descriptor.data.id = 2;
    descriptor.data.iconCode = 3;
    descriptor.data.name = "Fuel";
    descriptor.data.displaySelection = 4;
    return descriptor;
}

LocationDescriptor textList(const QStringList &texts)
{
    LocationDescriptor descriptor = piece(56);
    descriptor.data.list = texts;
    return descriptor;
}

template<typename T>
QByteArray written(const T &value)
{
    MostDataStream stream;
    stream << value;
    return stream.data().toHex(' ');
}

/// Checks both directions, and that reading takes the bytes of the record and no more.
template<typename T>
void compareLayout(const T &record, const QByteArray &spelling)
{
    QCOMPARE(written(record), bytes(spelling).toHex(' '));

    // EE is a marker behind the record: a reader that stops early leaves more than one byte, and
    // one that goes too far leaves none.
    MostDataStream stream(bytes(spelling + "EE"));
    T read;
    stream >> read;
    QCOMPARE(read, record);
    QCOMPARE(stream.bytesLeft(), 1);
}

void addRow(const char *name, const LocationDescriptor &descriptor, const QByteArray &spelling)
{
    QTest::newRow(name) << descriptor << spelling;
}

void addColumns()
{
    QTest::addColumn<LocationDescriptor>("descriptor");
    QTest::addColumn<QByteArray>("expected");
}

} // namespace

class TestNavigationStreams : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Rows spell the bytes from the data type on. Values at the edge of a width, such as 255 for a
    // byte or -32768 for a signed word, show a wrong width or sign. A row belongs here only if its
    // value reads back unchanged, because the test compares both directions.
    void descriptorLayout_data()
    {
        addColumns();
        addRow("text", piece(1, "Köln"), "01 02 'Köln' 00");
        addRow("unsigned byte", piece(2, "255"), "02 FF");
        addRow("signed byte", piece(3, "-1"), "03 FF");
        addRow("unsigned word", piece(4, "32768"), "04 8000");
        addRow("signed word", piece(5, "-32768"), "05 8000");
        addRow("unsigned long", piece(6, "4294967295"), "06 FFFFFFFF");
        addRow("signed long", piece(7, "-2"), "07 FFFFFFFE");
        addRow("enumerated", piece(8, "200"), "08 C8");
        addRow("64 bits", piece(61, "18446744073709551614"), "3D FFFFFFFFFFFFFFFE");
        addRow("all 64 bits", piece(61, "18446744073709551615"), "3D FFFFFFFFFFFFFFFF");
        addRow("type 18", piece(18, bytes("0100030405060708")), "12 0100030405060708");
        addRow("type 23", piece(23, "abcdefgh"), "17 'abcdefgh'");
        addRow("type 41", piece(41, "abcdefgh"), "29 'abcdefgh'");
        addRow("type 42", piece(42, "abcdefgh"), "2A 'abcdefgh'");
        addRow("counted bytes", piece(21, bytes("01 00 02")), "15 0003 010002");
        addRow("no counted bytes", piece(21), "15 0000");
        addRow("type 27", captioned(27), "1B 01020304 02 'Exit' 00");
        addRow("type 54", captioned(54), "36 01020304 02 'Exit' 00");
        // The outer count is 2: an inner type 33 with count 0, then a byte descriptor holding 7.
        // The empty inner list checks that reading goes on with the next sibling at the right
        // byte.
        addRow("nested twice", nested({nested({}), piece(2, "7")}),
               "21 09 00000002  0102 21 09 00000000  0102 02 07");
        addRow("category", category(), "25 01 00000002 00000003 02 'Fuel' 00 04");
        addRow("text list", textList({"a", "b"}), "38 00000002 02 'a' 00 02 'b' 00");
        addRow("empty text list", textList({}), "38 00000000");
    }

    void descriptorLayout()
    {
        QFETCH(LocationDescriptor, descriptor);
        QFETCH(QByteArray, expected);
        compareLayout(descriptor, "0102" + expected);
    }

    // Checked for writing only, since these bytes would read back as another descriptor. The rule
    // depends on the type: 258 as a byte keeps its low byte 02, while 4294967297 as an unsigned
    // long becomes 0 and not its low 32 bits, which would be 1.
    void writesWhatFits_data()
    {
        addColumns();
        addRow("text ends at a zero byte", piece(1, bytes("'ab' 00 'cd'")), "01 02 'ab' 00");
        addRow("low byte", piece(2, "258"), "02 02");
        addRow("negative unsigned byte", piece(8, "-1"), "08 00");
        addRow("negative unsigned word", piece(4, "-1"), "04 FFFF");
        addRow("negative unsigned long", piece(6, "-1"), "06 FFFFFFFF");
        addRow("beyond 32 bits", piece(6, "4294967297"), "06 00000000");
        addRow("beyond 31 bits", piece(7, "2147483648"), "07 00000000");
        addRow("no number", piece(5, "12a"), "05 0000");
        addRow("empty number", piece(61), "3D 0000000000000000");
        addRow("too few fixed bytes", piece(18, "abc"), "12 'abc' 0000000000");
        addRow("too many fixed bytes", piece(42, "abcdefghi"), "2A 'abcdefgh'");
        // The count has two bytes, so 65537 bytes are cut to 65535 with the count FFFF. A count
        // that just lost its high bits would say 0001 and no longer match the bytes behind it.
        addRow("too many counted bytes", piece(21, QByteArray(65537, 'x')),
               "15 FFFF '" + QByteArray(65535, 'x') + '\'');
    }

    void writesWhatFits()
    {
        QFETCH(LocationDescriptor, descriptor);
        QFETCH(QByteArray, expected);
        QCOMPARE(written(descriptor), bytes("0102" + expected).toHex(' '));
    }

    // An unsupported type is written and read as criterion and type alone. The warning is counted
    // twice because compareLayout() writes the record once and reads it once.
    void unknownTypeIsItsHeader()
    {
        const LogCapture log;
        compareLayout(piece(99), "0102 63");
        QCOMPARE(log.count(QtWarningMsg, "Unsupported LocationDescriptor data type: 99"), 2);
    }

    // A row fills either the value to write or the payload to read and leaves the other side
    // empty. Nested descriptors must log under the same operator signature as flat ones, so both
    // kinds of row expect the same line.
    void logsUnderItsName_data()
    {
        QTest::addColumn<LocationDescription>("written");
        QTest::addColumn<QByteArray>("read");
        QTest::addColumn<QString>("line");

        const QString writer =
            "MostDataStream& operator<<(MostDataStream&, const LocationDescriptor&) ";
        const QString reader = "MostDataStream& operator>>(MostDataStream&, LocationDescriptor&) ";
        const QString unknown = "Unsupported LocationDescriptor data type: 99";
        const LocationDescription none;
        QTest::newRow("writing") << LocationDescription{piece(99)} << QByteArray()
                                 << writer + unknown;
        QTest::newRow("writing nested")
            << LocationDescription{nested({piece(99)})} << QByteArray() << writer + unknown;
        QTest::newRow("reading") << none << QByteArray("00000001 0102 63") << reader + unknown;
        QTest::newRow("reading nested")
            << none << QByteArray("00000001 0102 21 09 00000001 0102 63") << reader + unknown;
        QTest::newRow("reading too deep")
            << none << QByteArray("00000001") + QByteArray("0102 21 09 00000001 ").repeated(34)
            << reader + "Dropping the rest of a payload that nests deeper than 32";
    }

    void logsUnderItsName()
    {
        QFETCH(LocationDescription, written);
        QFETCH(QByteArray, read);
        QFETCH(QString, line);
        const LogCapture log;

        MostDataStream out;
        out << written;
        MostDataStream in(bytes(read));
        LocationDescription description;
        in >> description;
        QVERIFY2(log.containsLine(QtWarningMsg, line), qPrintable(log.text()));
    }

    // Consecutive numbers reveal swapped members, and the spelling fixes each width: the third
    // member of LocationInputResult takes one byte, its neighbours two. Lists inside a record
    // start with a four-byte count.
    void recordLayouts()
    {
        const LocationDescription description{piece(2, "7")};
        compareLayout(LocationDescription(), "00000000");
        compareLayout(LocationInputResult{1, 2, 3, 4, 5, description},
                      "0001 0002 03 0004 0005 00000001 0102 02 07");
        compareLayout(LocationInputSummaryItem{1, 2, 3, 4, {5, 6}, description},
                      "0001 0002 03 04 00000002 00000005 00000006 00000001 0102 02 07");
        compareLayout(NavigationContext{NavigationContext::Mode(200), description},
                      "C8 00000001 0102 02 07");
        compareLayout(DatabaseVersionResult{1, 2, 3, 4, 5, 6, 7, 8, "a", "b", "c", "d"},
                      "0001 0002 03 00000004 05 06 07 08 02'a'00 02'b'00 02'c'00 02'd'00");
    }

    // Counts that the payload does not hold end the reading, and mark the record as cut.
    void readingEndsWithThePayload()
    {
        // The count claims FFFFFFFF entries but only one follows. That entry is kept, nothing is
        // made up for the missing ones, and the description, which gets no bytes, stays empty.
        LocationInputSummaryItem item;
        MostDataStream falseCounts(bytes("0001 0002 03 04 FFFFFFFF 00000005"));
        falseCounts >> item;
        QCOMPARE(item, (LocationInputSummaryItem{1, 2, 3, 4, {5}, {}}));
        QCOMPARE(falseCounts.status(), MostDataStream::ReadPastEnd);

        LocationDescription description;
        // Three false counts sit inside each other: the outer list, the type 33 list and the text
        // list. Each must keep just its one real entry.
        MostDataStream falseNestedCounts(
            bytes("FFFFFFFF 0102 21 09 FFFFFFFF 0102 38 FFFFFFFF 02'a'00"));
        falseNestedCounts >> description;
        QCOMPARE(description, LocationDescription{nested({textList({"a"})})});
        QCOMPARE(falseNestedCounts.status(), MostDataStream::ReadPastEnd);

        LocationDescriptor descriptor;
        // A cut field of fixed size keeps its three bytes and is filled up with zeros to eight.
        MostDataStream cutFixedBytes(bytes("0102 12 'abc'"));
        cutFixedBytes >> descriptor;
        QCOMPARE(descriptor, piece(18, bytes("'abc' 0000000000")));
        QCOMPARE(cutFixedBytes.status(), MostDataStream::ReadPastEnd);

        // A summary has no count in front; its items run to the end of the payload. The second
        // item promises one list entry and then ends, so the whole item is dropped, and the status
        // differs from that of a plain read past the end.
        LocationInputSummary summary;
        MostDataStream cutLastItem(
            bytes("0001 0002 03 04 00000000 00000000  0002 0002 03 04 00000001"));
        cutLastItem >> summary;
        QCOMPARE(summary, (LocationInputSummary{{1, 2, 3, 4, {}, {}}}));
        QCOMPARE(cutLastItem.status(), MostDataStream::CutRecordDropped);
    }

    void limitsNesting_data()
    {
        QTest::addColumn<int>("depth");
        QTest::addColumn<bool>("refused");

        QTest::newRow("at the limit") << 32 << false;
        QTest::newRow("one deeper") << 33 << true;
        // Each level takes eight bytes, so this payload holds 1600000 bytes of nested headers;
        // unlimited recursion could exhaust the stack.
        QTest::newRow("deeper than any stack") << 200000 << true;
    }

    void limitsNesting()
    {
        QFETCH(int, depth);
        QFETCH(bool, refused);
        // The levels enclose one byte descriptor, and EE follows. Within the limit EE stays
        // unread, so the stream is not at its end. Beyond it the rest of the payload is dropped,
        // EE included, with one warning whatever the depth.
        MostDataStream stream(bytes("0102 21 09 00000001").repeated(depth)
                              + bytes("0102 02 07 EE"));
        const LogCapture log;

        LocationDescriptor descriptor;
        stream >> descriptor;

        QCOMPARE(log.count(QtWarningMsg), refused ? 1 : 0);
        QCOMPARE(stream.atEnd(), refused);
    }

    // Data bytes print as hex, so AB appears as 4142 and the text 7 as 37. The data type decides
    // which members appear. The texts of a list are joined by commas inside one pair of quotes.
    void printsDescriptors_data()
    {
        addColumns();
        addRow("bytes", piece(1, "AB"), R"(1, data: "4142")");
        addRow("caption", captioned(54), R"(54, data.code: 16909060, data.caption: "Exit")");
        addRow("category", category(),
               "37, data.level: 1, data.id: 2, data.iconCode: 3, data.name: \"Fuel\", "
               "data.displaySelection: 4");
        addRow("list", textList({"a", "b"}), R"(56, data.list: {"a,b"})");
        addRow("nested", nested({piece(2, "7")}),
               "33, data.type: 9, data.locationDescription: (LocationDescriptor { "
               "selectionCriterionType: 258, dataType: 2, data: \"37\" })");
    }

    void printsDescriptors()
    {
        QFETCH(LocationDescriptor, descriptor);
        QFETCH(QByteArray, expected);
        QCOMPARE(printed(descriptor).trimmed(),
                 "LocationDescriptor { selectionCriterionType: 258, dataType: " + expected + " }");
    }

    void printsResults()
    {
        QCOMPARE(printed(LocationInputResult{1, 2, 3, 4, 5, {}}).trimmed(),
                 "LocationInputResult { id: 1, selectionCriterionType: 2, locationInputSourceType: "
                 "3, numberofEntries: 4, entryId: 5, locationDescription: () }");
    }
};

KIV_TEST_MAIN(TestNavigationStreams)
#include "tst_navigationstreams.moc"
