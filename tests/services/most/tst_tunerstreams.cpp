#include "services/most/streamables/tunerstreams.h"
#include "support/kivtest.h"

using namespace test;

namespace {

template<typename T>
T read(const QByteArray &spelling)
{
    MostDataStream stream(bytes(spelling));
    T value;
    stream >> value;
    return value;
}

template<typename T>
QByteArray written(const T &value)
{
    MostDataStream stream;
    stream << value;
    return stream.data();
}

template<typename T>
void checkLayout(const QByteArray &spelling, const QString &text)
{
    const auto records = read<QList<T>>(spelling + spelling);

    QCOMPARE(records.size(), 2);
    QCOMPARE(printed(records.last()).trimmed(), text);
    QCOMPARE(written(records.last()), bytes(spelling));
}

} // namespace

class TestTunerStreams : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void waveBand()
    {
        checkLayout<WaveBand>(
            "01 02'One'00 02 00017638 D301 03 0A 50 00 04 01 05 06 07 00",
            R"(WaveBand { selected: true, stationName: "One", senderInfo: 2, frequency: 95800, )"
            "programIdentification: 54017, programTypeTable: 3, programType: 10, "
            "receptionQuality: 80, receptionPossible: false, drm: 4, hasTrafficProgram: true, "
            "hdMode: 5, hdReception: 6, hdChannel: 7, isNewlyStored: false, currentWaveBand: 0 }");
    }

    void dabService()
    {
        checkLayout<DabService>(
            "0102 01 02'E'00 02'Ens'00 0304 E0 02'S'00 02'Serv'00 00010005 0006 07 0008 0002B8B0",
            R"(DabService { index: 258, selected: true, ensembleShortName: "E", )"
            R"(ensembleLongName: "Ens", ensembleId: 772, countryCode: 224, serviceShortName: "S", )"
            R"(serviceLongName: "Serv", serviceId: 65541, properties: 6, programType: 7, )"
            "componentId: 8, frequency: 178352 }");
        QVERIFY(read<DabService>("0000 80").selected);
    }

    void satelliteRecords()
    {
        const QByteArray channel = "0001 0102 02'C'00 02'Chan'00 04 0003 0100 02 00 01";
        const QString head = R"( { index: 1 channelNumber: 258 shortName: "C" longName: "Chan" )"
                             "categoryIds: (3, 256) ";
        const QString tail = "subscriptionStatus: 2 selected: false isFavorite: true }";
        const ExtendedSatelliteRadioChannel extended{read<SatelliteRadioChannel>(channel),
                                                     {"A", "B"}};

        checkLayout<SatelliteRadioChannel>(channel, "SatelliteRadioChannel" + head + tail);
        checkLayout<SatelliteRadioCategory>(
            "0102 02'R'00 02'Rock'00",
            R"(SatelliteRadioCategory { id: 258 shortName: "R" longName: "Rock" })");
        QCOMPARE(printed(extended).trimmed(),
                 "ExtendedSatelliteRadioChannel" + head + R"(categoryNames: ("A", "B") )" + tail);
    }

    void readsCategoryIds_data()
    {
        using Ids = QList<ushort>;
        QTest::addColumn<QByteArray>("rest");
        QTest::addColumn<Ids>("ids");
        QTest::addColumn<int>("status");

        QTest::newRow("none") << QByteArray("00 09 00 00") << Ids() << 9;
        QTest::newRow("0 is no id") << QByteArray("06 0003 0000 0007 09 00 00") << Ids{3, 7} << 9;
        QTest::newRow("odd count") << QByteArray("05 0003 0007 09 00 00") << Ids{3, 7} << 9;
        QTest::newRow("ends inside an id") << QByteArray("FE 0003 01") << Ids{3} << 0;
    }

    void readsCategoryIds()
    {
        QFETCH(QByteArray, rest);
        QFETCH(int, status);

        const auto channel = read<SatelliteRadioChannel>("0001 0001 0200 0200" + rest);

        QTEST(channel.categoryIds, "ids");
        QCOMPARE(int(channel.subscriptionStatus), status);
    }

    void writesNoMoreIdsThanTheCountTells()
    {
        SatelliteRadioChannel channel;
        channel.categoryIds = QVector<ushort>(127, 0x0102).toList() << 0x0304;
        channel.isFavorite = true;

        QCOMPARE(written(channel),
                 bytes("0000 0000 0200 0200 FE" + QByteArray("0102").repeated(127) + "00 00 01"));
    }
};

KIV_TEST_MAIN(TestTunerStreams)
#include "tst_tunerstreams.moc"
