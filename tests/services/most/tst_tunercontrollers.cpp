/*
 * Checks how the AM/FM, DAB and satellite controllers keep their lists in step with status
 * messages. A status starts with a position: 0 replaces the whole list, another value updates one
 * record. Rig attaches one MostPeer to each controller and counts the change signals, and the
 * merge tests start from a list of A and B, send one more status, then compare the names held and
 * the signals added.
 */
#include "services/most/amfmtunercontroller.h"
#include "services/most/dabtunercontroller.h"
#include "services/most/satradiocontroller.h"
#include "support/kivtest.h"
#include "support/mostpeer.h"

using namespace test;

namespace {

// The tuning is frequency, identification, type table and type, and a difference there counts as a
// change. The reception bytes, of which the first is the quality, do not.
QByteArray station(const QByteArray &name, const QByteArray &tuning = "00017638 D301 00 0A",
                   const QByteArray &reception = "50 01 00 00 00 00 00 00")
{
    return "00 02'" + name + "'00 01" + tuning + reception;
}

// The ensemble and short labels are the same in every record, so only the index and the long name
// tell two services apart.
QByteArray service(const QByteArray &index, const QByteArray &name)
{
    return index + "00 02'Ens'00 02'Ensemble'00 10BC E0 02'Short'00 02'" + name
           + "'00 0000D311 0000 0B 0000 0002B8B0";
}

// The ids start with their length in bytes, not their number: "00" is none and "02 0001" is one.
QByteArray channel(const QByteArray &index, const QByteArray &name, const QByteArray &ids = "00")
{
    return index + "0015 02'Short'00 02'" + name + "'00" + ids + "01 00 00";
}

QByteArray category(const QByteArray &id, const QByteArray &name)
{
    return id + "02'Short'00 02'" + name + "'00";
}

// Record is a parameter of its own because the field may belong to a base class of T, as when
// extended channels are listed by SatelliteRadioChannel::longName. With a single parameter the two
// deductions would conflict.
template<typename T, typename Record>
QString names(const QList<T> &records, QString Record::*name)
{
    QStringList result;
    for (const T &record : records)
        result.append(record.*name);
    return result.join(' ');
}

struct Rig
{
    // Attaches in the body, when all members exist, so the spies already listen when the first
    // status arrives.
    Rig()
    {
        amFmBlock.attach(amFm);
        dabBlock.attach(dab);
        satBlock.attach(sat);
    }

    QString namesOn(WaveBandExt band) const
    {
        return names(amFm.stationsByBand(band), &WaveBand::stationName);
    }

    /// Each channel as "name(category,category)".
    QString extendedChannels() const
    {
        QStringList result;
        for (const ExtendedSatelliteRadioChannel &channel : sat.extendedChannels())
            result.append(channel.longName + '(' + channel.categoryNames.join(',') + ')');
        return result.join(' ');
    }

    sim::MostBus bus;
    MostPeer amFmBlock{bus, {0x40, 1}};
    MostPeer dabBlock{bus, {0x43, 2}};
    MostPeer satBlock{bus, {0x44, 1}};
    AmFmTunerController amFm;
    DabTunerController dab;
    SatRadioController sat;
    QSignalSpy amFmChanges{&amFm, &AmFmTunerController::stationsChanged};
    QSignalSpy dabChanges{&dab, &DabTunerController::servicesChanged};
    QSignalSpy satChanges{&sat, &SatRadioController::extendedChannelsChanged};
};

/// A table of one more status for a list that holds A and B.
void addMergeColumns()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QString>("held");
    QTest::addColumn<int>("changes");
}

} // namespace

class TestTunerControllers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void subscribes()
    {
        Rig rig;

        QCOMPARE(rig.amFmBlock.takeRequests(),
                 QStringList(
                     {mostSubscription(0xC02), mostSubscription(0xC08), mostSubscription(0xC0A)}));
        QCOMPARE(rig.dabBlock.takeRequests(), QStringList{mostSubscription(0xC0A)});
        QCOMPARE(rig.satBlock.takeRequests(),
                 QStringList({mostSubscription(0xD44), mostSubscription(0xD43)}));
    }

    void keepsTheBandsApart()
    {
        Rig rig;
        const QSignalSpy failures(&rig.amFm, &AmFmTunerController::allMwStationsFailed);

        // An empty list that stays empty is not a change.
        rig.amFmBlock.status(0xC0A, "00 00");
        QCOMPARE(rig.amFmChanges.count(), 0);
        rig.amFmBlock.status(0xC02, "00 00" + station("Fm"));
        rig.amFmBlock.status(0xC08, "00 00" + station("Mw"));
        rig.amFmBlock.status(0xC0A, "00 00" + station("Sw"));
        // An error on 0xC08 is signalled but does not clear the list: "Mw" is still expected
        // below.
        rig.amFmBlock.put(0xC08, Most::Error, "41");

        for (const auto &[code, name] : {std::pair(1, "Fm"), {2, "Mw"}, {4, "Sw"}}) {
            // The codes 1, 2 and 4 select one band each. The code is also set in each station, and
            // 8, which has no list, gives an empty result.
            QCOMPARE(rig.namesOn(WaveBandExt(code)), name);
            QCOMPARE(int(rig.amFm.stationsByBand(WaveBandExt(code)).first().currentWaveBand), code);
        }
        QVERIFY(rig.amFm.stationsByBand(WaveBandExt(8)).isEmpty());
        QCOMPARE(failures.count(), 1);
    }

    void mergesStations_data()
    {
        addMergeColumns();
        const QByteArray a = station("A");
        const QByteArray faded = station("B", "00017638 D301 00 0A", "01 00 01 01 01 01 01 01");

        QTest::newRow("one fewer") << "00 00" + a << "A" << 1;
        QTest::newRow("one more") << "00 00" + a + station("B") + station("C") << "A B C" << 1;
        QTest::newRow("none") << QByteArray("00 00") << "" << 1;
        // B arrives with a reception quality of 01 instead of 50. This is neither signalled nor
        // stored, which mergesStations() confirms by finding 0x50 in every record.
        QTest::newRow("reception only") << "00 00" + a + faded << "A B" << 0;
        QTest::newRow("one, reception only") << "02 00" + faded << "A B" << 0;
        // Positions count from 1, so 02 is B. Only the first record is used, the A after it is
        // ignored, and the 07 in the second byte has no effect.
        QTest::newRow("name, and a spare record") << "02 07" + station("C") + a << "A C" << 1;
        QTest::newRow("frequency") << "01 00" + station("A", "00017639 D301 00 0A") << "A B" << 1;
        QTest::newRow("identification")
            << "01 00" + station("A", "00017638 D302 00 0A") << "A B" << 1;
        QTest::newRow("type table") << "01 00" + station("A", "00017638 D301 01 0A") << "A B" << 1;
        QTest::newRow("type") << "01 00" + station("A", "00017638 D301 00 0B") << "A B" << 1;
        // The list has two records, so position 3 is dropped and nothing is appended.
        QTest::newRow("beyond the end") << "03 00" + station("C") << "A B" << 0;
    }

    void mergesStations()
    {
        QFETCH(QByteArray, payload);
        Rig rig;
        rig.amFmBlock.status(0xC02, "00 00" + station("A") + station("B"));

        rig.amFmBlock.status(0xC02, payload);

        QTEST(rig.namesOn(WaveBandExt::FM), "held");
        // One signal is taken off for the status that set up the list of A and B.
        QTEST(rig.amFmChanges.count() - 1, "changes");
        for (const WaveBand &held : rig.amFm.stationsByBand(WaveBandExt::FM))
            QCOMPARE(held.receptionQuality, 0x50);
    }

    void mergesServices_data()
    {
        addMergeColumns();
        const QByteArray both = service("0001", "A") + service("0002", "B");
        const QByteArray end = service("FFFF", "End");

        // In a whole list the index FFFF marks the end and is not stored as a service. Without
        // this rule the list would seem to have changed.
        QTest::newRow("the same, with an end") << "0000 00" + both + end << "A B" << 0;
        QTest::newRow("only the end") << "0000 00" + end << "" << 1;
        // The position decides, not the index in the record: index 0009 at position 1 replaces A.
        QTest::newRow("one") << "0001 00" + service("0009", "C") << "C B" << 1;
        QTest::newRow("one, the same") << "0002 00" + service("0002", "B") << "A B" << 0;
        // For a single record FFFF has no special meaning, so "End" is stored in place of B.
        QTest::newRow("one is never an end") << "0002 00" + end << "A End" << 1;
        // The position has 16 bits. Cut down to its low byte, 0x0100 would be 0, and the single
        // record would replace the whole list.
        QTest::newRow("beyond the end") << "0100 00" + service("0003", "C") << "A B" << 0;
    }

    void mergesServices()
    {
        QFETCH(QByteArray, payload);
        Rig rig;
        rig.dabBlock.status(0xC0A, "0000 00" + service("0001", "A") + service("0002", "B"));

        rig.dabBlock.status(0xC0A, payload);

        QTEST(names(rig.dab.services(), &DabService::serviceLongName), "held");
        QTEST(rig.dabChanges.count() - 1, "changes");
    }

    void findsServicesByTheirLongName()
    {
        Rig rig;
        rig.dabBlock.status(0xC0A, "0000 00" + service("0001", "Süd") + service("0002", "")
                                       + service("0003", "SÜD"));

        // Matches the whole long name without regard to case, for "ü" as well. An empty name finds
        // nothing, even though the second service has an empty long name.
        QCOMPARE(names(rig.dab.findServiceByName("sÜd"), &DabService::serviceLongName), "Süd SÜD");
        for (const char *name : {"", "Short", "Ensemble", "Sü"})
            QVERIFY2(rig.dab.findServiceByName(name).isEmpty(), name);
    }

    void mergesChannels_data()
    {
        addMergeColumns();
        const QByteArray both = channel("0029", "A") + channel("002A", "B");

        QTest::newRow("the same, with an end")
            << "0000 00" + both + channel("FFFF", "") << "A B" << 0;
        QTest::newRow("one fewer") << "0000 00" + channel("002A", "B") << "B" << 1;
        // Unlike for stations and services, the position only says that this is a single record.
        // The record's own index, 002A, finds B although position 7 does not exist.
        QTest::newRow("by its own index") << "0007 00" + channel("002A", "C") << "A C" << 1;
        QTest::newRow("one, the same") << "0001 00" + channel("002A", "B") << "A B" << 0;
        // An index that is not in the list is appended: C goes to the end, not to position 1 and
        // not in order of its index.
        QTest::newRow("a new one") << "0001 00" + channel("0001", "C") << "A B C" << 1;
    }

    void mergesChannels()
    {
        QFETCH(QByteArray, payload);
        Rig rig;
        rig.satBlock.status(0xD44, "0000 00" + channel("0029", "A") + channel("002A", "B"));

        rig.satBlock.status(0xD44, payload);

        QTEST(names(rig.sat.channels(), &SatelliteRadioChannel::longName), "held");
        // The extended channels are a second list derived from the channels, so they have to
        // follow each update.
        QTEST(names(rig.sat.extendedChannels(), &SatelliteRadioChannel::longName), "held");
        QTEST(rig.satChanges.count() - 1, "changes");
    }

    void joinsChannelsAndCategories()
    {
        Rig rig;
        // The id 0001 occurs twice, and the later name, "Rock", wins when channels are joined.
        // FFFF is an ordinary category here and does not end the list.
        const QByteArray categories = "00 00" + category("0001", "Old") + category("0002", "Pop")
                                      + category("0001", "Rock") + category("FFFF", "Last");

        // Eight bytes hold four ids. The channel arrives before the categories, so it is first
        // kept without names and signalled as such.
        rig.satBlock.status(0xD44, "0000 00" + channel("0001", "A", "08 FFFF 0002 0009 0001"));
        QCOMPARE(rig.extendedChannels(), "A()");

        rig.satBlock.status(0xD43, categories);
        rig.satBlock.status(0xD43, categories);
        rig.satBlock.status(0xD43, "05 00" + category("0009", "Beyond"));
        // The names follow the order of the channel's ids, and 0009 is skipped as it has no
        // category yet. The repeated status and the one for position 5 change nothing.
        QCOMPARE(rig.extendedChannels(), "A(Last,Pop,Rock)");
        // The list itself keeps all four records, including both with the id 0001.
        QCOMPARE(rig.sat.categories().size(), 4);

        // Replaces "Pop" at position 2, so the id 0002 loses its name while 0009 gains one. This
        // is the third change, after the channel and the first category list.
        rig.satBlock.status(0xD43, "02 00" + category("0009", "Jazz"));
        QCOMPARE(rig.extendedChannels(), "A(Last,Jazz,Rock)");
        QCOMPARE(rig.satChanges.count(), 3);
    }

    void complainsOfAPositionWithoutARecord()
    {
        Rig rig;
        const LogCapture log;

        // A position without a record cannot say what to store, so each controller logs a critical
        // message and leaves its list alone.
        rig.amFmBlock.status(0xC02, "01 00");
        rig.dabBlock.status(0xC0A, "0001 00");
        rig.satBlock.status(0xD44, "0001 00");
        rig.satBlock.status(0xD43, "01 00");

        QCOMPARE(log.count(QtCriticalMsg, "posX is set but data is empty."), 4);
        // Each under the signature of the function that took the status.
        const QStringList lines = log.text().split('\n', Qt::SkipEmptyParts);
        const QStringList functions = {
            "void AmFmTunerController::processStations(",
            "void DabTunerController::updateServices(",
            "void SatRadioController::updateChannels(",
            "void SatRadioController::updateCategories(",
        };
        for (int i = 0; i < functions.size(); ++i)
            QVERIFY2(lines.value(i).startsWith(functions[i]), qPrintable(lines.value(i)));
        QCOMPARE(rig.amFmChanges.count() + rig.dabChanges.count() + rig.satChanges.count(), 0);
    }

    void leavesOutAStationCutShort()
    {
        Rig rig;
        const LogCapture log;

        // Six characters of text are two bytes. A takes 21 bytes and the shortened B 19, which
        // makes the 40 in the message; the two bytes of the position are not counted. The complete
        // A before the cut is kept.
        rig.amFmBlock.status(0xC02, "00 00" + station("A") + station("B").chopped(6));

        QCOMPARE(rig.namesOn(WaveBandExt::FM), "A");
        QCOMPARE(log.count(QtWarningMsg,
                           "void AmFmTunerController::updateFmStations(uchar, uchar, const "
                           "QByteArray&) Dropping the last station of 40 bytes, cut short"),
                 1);
    }

    void survivesEveryCut()
    {
        Rig rig;

        // The whole list comes first, so that position 1 then has a record to replace.
        for (const QByteArray position : {"00", "01"}) {
            const auto cut = [&](MostPeer &block, quint16 functionId, const QByteArray &payload) {
                block.putEveryCut(functionId, Most::Status, payload);
                // The complete status follows the shortened ones and puts the list into a known
                // state, whatever they left behind.
                block.status(functionId, payload);
            };
            for (const quint16 band : {0xC02, 0xC08, 0xC0A})
                cut(rig.amFmBlock, band, position + "00" + station("A"));
            cut(rig.dabBlock, 0xC0A, "00" + position + "00" + service("0001", "A"));
            // The category is sent before the channel that refers to it, whose id 0001 then
            // resolves to "Pop".
            cut(rig.satBlock, 0xD43, position + "00" + category("0001", "Pop"));
            cut(rig.satBlock, 0xD44, "00" + position + "00" + channel("0001", "A", "02 0001"));
        }

        QCOMPARE(rig.namesOn(WaveBandExt::SW), "A");
        QCOMPARE(names(rig.dab.services(), &DabService::serviceLongName), "A");
        // Only the beginning is compared, so further channels after A do not matter here.
        QVERIFY(rig.extendedChannels().startsWith("A(Pop)"));
    }
};

KIV_TEST_MAIN(TestTunerControllers)
#include "tst_tunercontrollers.moc"
