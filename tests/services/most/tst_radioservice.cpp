/*
 * Checks how RadioService gathers stations from the AM/FM, DAB and satellite controllers and
 * answers searches by name and genre. In most tests a MostPeer sends a status as hexadecimal text
 * over a simulated bus, a controller decodes it, and the names the service returns are compared as
 * one joined string. The vehicle coding decides which sources and pronunciations count, so it is
 * set before the rig and the service are built. Each test that sets it starts with
 * KIV_IN_OWN_PROCESS().
 */
#include "services/most/amfmtunercontroller.h"
#include "services/most/dabtunercontroller.h"
#include "services/most/satradiocontroller.h"
#include "services/radioservice.h"
#include "simulator/coding/vehiclecoding.h"
#include "simulator/most/amfmtunerblock.h"
#include "simulator/most/dabtunerblock.h"
#include "simulator/most/satradioblock.h"
#include "support/fifo.h"
#include "support/kivtest.h"
#include "support/mostpeer.h"
#include "support/ownprocess.h"

#include <QTextCodec>

using namespace test;
using Coding = sim::VehicleCoding;
using Genre = RadioStation::Genre;

namespace {

constexpr char UdfPath[] = "/mnt/data/nav/db/JA/NaviContents/VR/ra/jajp_RDS_stations.udf";

// The order is part of the meaning, because codeFor() writes these values as numbers: Japan is 2,
// which gives RadioCountry 2 and NavigationVariant 3.
enum Market { Europe, Us, Japan };

void codeFor(Market market)
{
    Coding coding;
    coding.set(Coding::NavigationVariant, market + 1);
    coding.set(Coding::RadioCountry, market);
    coding.set(Coding::Sdars, 1);
}

/// The three controllers, registered and connected to whatever blocks there are.
struct Controllers
{
    Controllers()
    {
        MostServiceManager::instance()->add(&amFm);
        MostServiceManager::instance()->add(&dab);
        MostServiceManager::instance()->add(&sat);
        settle();
    }

    Registered<AmFmTunerController> amFm;
    Registered<DabTunerController> dab;
    Registered<SatRadioController> sat;
};

// Members are built in this order and destroyed in reverse: the peers need the bus, and the
// controllers connect in their constructor, when all three peers must already be there.
struct Rig
{
    sim::MostBus bus;
    MostPeer amFm{bus, {0x40, 1}};
    MostPeer dab{bus, {0x43, 2}};
    MostPeer sat{bus, {0x44, 1}};
    Controllers controllers;
};

// One AM/FM station record as text for bytes() or a peer. The frequency is fixed at 0x00017638,
// which is 95800. The default "00 0B" selects type 11 of type table 0, which the service reports
// as Rock.
QByteArray station(const QByteArray &name, const QByteArray &id = "D301",
                   const QByteArray &tableAndType = "00 0B")
{
    return "00 02'" + name + "'00 01 00017638" + id + tableAndType + "50 01 00 00 00 00 00 00";
}

// One DAB service whose ensemble labels are empty. "Gra" is its short label and "Granite" its long
// one; the byte 0B makes it Rock, like the default of station().
const QByteArray DabList =
    "0000 00 0001 00 0200 0200 10BC E0 02'Gra'00 02'Granite'00 E0D01234 0000 0B 0000 0002B8B0";

// Keeps the order of the list, so comparisons also check the order. An empty list gives an empty
// text, which is how the tests write "no station".
QString names(const QList<RadioStation> &stations)
{
    QStringList result;
    for (const RadioStation &station : stations)
        result.append(station.name);
    return result.join(',');
}

/// The two texts of each station that has the \a name.
QString pronunciations(const RadioService &service, const QString &name)
{
    QStringList result;
    for (const RadioStation &station : service.findByName(name))
        result.append(station.firstPronunciation + '/' + station.secondPronunciation);
    return result.join(',');
}

} // namespace

class TestRadioService : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void findsWhatTheTunersReport()
    {
        KIV_IN_OWN_PROCESS();
        codeFor(Europe);
        // Built before the rig, so the service has to pick up controllers that are registered only
        // later; searchesTheSnapshotFirst() covers the opposite order.
        RadioService service;
        Rig rig;
        QList<RadioType> changes;
        connect(&service, &RadioService::radioStationsChanged, this,
                [&](RadioType type) { changes << type; });

        // The three lists arrive in the reverse of the order expected below, which shows that
        // results follow the source, 0xC02 before 0xC08 before 0xC0A, and not the time of arrival.
        // "Talker" has type 1 and must stay out of Rock, and "GRANITE " must lose its trailing
        // blank.
        rig.amFm.status(0xC0A, "00 00" + station("Short"));
        rig.amFm.status(0xC08, "00 00" + station("Medium") + station("Talker", "D302", "00 01"));
        rig.amFm.status(0xC02, "00 00" + station("GRANITE "));
        QCOMPARE(names(service.findByGenre(Genre::Rock)), "GRANITE,Medium,Short");

        rig.dab.status(0xC0A, DabList);
        QList<RadioStation> found = service.findByName("granite");
        QCOMPARE(found.size(), 2);
        // The order between the two sources is left open here, so the pair is sorted before the
        // checks by position.
        if (found.first().type == RadioType::Dab)
            found.swapItemsAt(0, 1);
        QCOMPARE(found[0].identifier, 0xD301);
        QCOMPARE(found[0].frequency, 95800U);
        // Only the low 16 bits of E0D01234 become the identifier.
        QCOMPARE(found[1].identifier, 0x1234);
        QCOMPARE(found[1].genres, QVector{Genre::Rock});
        // Neither the short label nor the beginning of a long name is enough for a match.
        QVERIFY(service.findByName("Gra").isEmpty());
        // One signal for each status: three times type 1 for the AM/FM lists, then type 2 for DAB.
        QCOMPARE(changes,
                 QList<RadioType>({RadioType(1), RadioType(1), RadioType(1), RadioType(2)}));
    }

    void tellsTheGenre_data()
    {
        QTest::addColumn<QByteArray>("tableAndType");
        QTest::addColumn<QVector<Genre>>("genres");

        QTest::newRow("no type") << QByteArray("00 00") << QVector<Genre>();
        QTest::newRow("RDS") << QByteArray("00 0A") << QVector{Genre::Pop};
        // 0x1D is 29, the last type with a genre in table 0; 0x1F in the same table gives an empty
        // list, not an error.
        QTest::newRow("last of RDS") << QByteArray("00 1D") << QVector{Genre::Documentary};
        QTest::newRow("alarm") << QByteArray("00 1F") << QVector<Genre>();
        // The same type 0A is Pop in table 0 and Country in table 1, so the table byte must be
        // read together with the type.
        QTest::newRow("RBDS") << QByteArray("01 0A") << QVector{Genre::Country};
        QTest::newRow("beyond RBDS") << QByteArray("01 FF") << QVector<Genre>();
    }

    void tellsTheGenre()
    {
        QFETCH(QByteArray, tableAndType);
        // Decodes a record directly, without bus or controller, since the genre is worked out when
        // a RadioStation is made from a WaveBand.
        MostDataStream stream(bytes(station("A", "D301", tableAndType)));
        WaveBand received;
        stream >> received;

        QTEST(RadioStation(received).genres, "genres");
    }

    void searchesTheSnapshotFirst()
    {
        KIV_IN_OWN_PROCESS();
        codeFor(Europe);
        Rig rig;
        rig.amFm.status(0xC02, "00 00" + station("Faded") + station("Both", "0001"));
        RadioService service;

        service.makeSnapshot();
        // This replaces the live list: "Faded" is now only in the snapshot, "New" only in the live
        // list, and "both" in each of them with another spelling and identifier.
        rig.amFm.status(0xC02, "00 00" + station("BOTH", "0002") + station("New", "0003", "00 01"));

        QCOMPARE(names(service.findByName("faded")), "Faded");
        // A hit in the snapshot ends the search. Merging both sources would give "Both,BOTH" here.
        QCOMPARE(names(service.findByName("both")), "Both");
        QCOMPARE(names(service.findByName("new")), "New");
        QCOMPARE(names(service.findByGenre(Genre::Rock)), "Faded,Both");
        // The snapshot holds no News station, so the search falls back to the live list.
        QCOMPARE(names(service.findByGenre(Genre::News)), "New");

        // A second snapshot replaces the first instead of adding to it, so "Faded" and the old
        // "Both" are gone.
        service.makeSnapshot();
        QCOMPARE(names(service.findByGenre(Genre::Rock)), "BOTH");
    }

    void hasSatelliteRadioOnlyIfCoded_data()
    {
        QTest::addColumn<uint>("coded");
        QTest::addColumn<QString>("channels");

        QTest::newRow("coded") << 1U << "Orbit";
        QTest::newRow("not coded") << 0U << "";
    }

    void hasSatelliteRadioOnlyIfCoded()
    {
        KIV_IN_OWN_PROCESS();
        QFETCH(uint, coded);
        Coding coding;
        coding.set(Coding::NavigationVariant, 2);
        coding.set(Coding::RadioCountry, 1);
        coding.set(Coding::Sdars, coded);
        Rig rig;
        RadioService service;

        // The channel carries two bytes of category ids, "02 0007", which tie it to the category
        // sent next. Its genres come from that category's name.
        rig.sat.status(0xD44, "0000 00 0001 0015 02'O'00 02'Orbit'00 02 0007 01 00 00");
        rig.sat.status(0xD43, "00 00 0007 02'J'00 02'Jazz/Classic Rock'00");
        QTEST(names(service.sdarsStations()), "channels");
        QTEST(names(service.findByGenre(Genre::Rock)), "channels");
        QTEST(names(service.findByGenre(Genre::Jazz)), "channels");
        // "Jazz/Classic Rock" counts as both Jazz and Rock, but "Classic" must not be taken for
        // Classical.
        QVERIFY(service.findByGenre(Genre::Classical).isEmpty());

        service.makeSnapshot();
        // Empties the live list. sdarsStations() follows it at once, while the search by name
        // still finds the channel in the snapshot.
        rig.sat.status(0xD44, "0000 00");
        QVERIFY(service.sdarsStations().isEmpty());
        QTEST(names(service.findByName("orbit")), "channels");
    }

    void givesJapaneseStationsTheirPronunciations()
    {
        KIV_IN_OWN_PROCESS();
        codeFor(Japan);
        // The kana below are written as UTF-8, so the codec is fixed instead of depending on the
        // locale of the machine. The setting holds for the whole process.
        QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
        // 4660 is 0x1234, the identifier of "A". Its second line replaces the first and must lose
        // its carriage return. The two lines for 1 have blanks in the wrong place and are passed
        // over without a warning; the line without a number is the one that warns. The last line
        // has no line break and still counts, which leaves two entries, 4660 and 65535.
        sim::writeFile(UdfPath, "4660; old; older\n"
                                "4660; みなと; ミナト\r\n"
                                "; no; number\n"
                                " 1; leading; blank\n"
                                "1;  two; blanks\n"
                                "65535; last; line and more");
        Rig rig;
        rig.amFm.status(0xC02, "00 00" + station("A", "1234") + station("B", "0001")
                                   + station("C", "FFFF"));
        rig.amFm.status(0xC08, "00 00" + station("A", "1234"));
        rig.dab.status(0xC0A, DabList);
        // Starts after the statuses, so that the warning count covers only what happens from the
        // construction of the service on.
        const LogCapture log;

        const RadioService service;

        // The third field of a line is the first pronunciation and the second field is the second.
        // "A" appears twice because it was sent on two bands.
        QCOMPARE(pronunciations(service, "A"), "ミナト/みなと,ミナト/みなと");
        QCOMPARE(pronunciations(service, "B"), "/");
        QCOMPARE(pronunciations(service, "C"), "line/last");
        // DAB stations get no pronunciations. The identifier 0x1234 has an entry in the file, but
        // it is applied to AM/FM only.
        QCOMPARE(pronunciations(service, "Granite"), "/");
        QCOMPARE(log.count(QtWarningMsg), 1);
        QVERIFY(log.contains(QtWarningMsg, R"(Failed to convert "; no; number")"));
        QVERIFY(log.contains(QtDebugMsg, "UDF file successfully loaded. 2 entries found."));
    }

    void doesWithoutPronunciations_data()
    {
        QTest::addColumn<int>("market");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("stands");
        QTest::addColumn<QString>("warning");
        const QString unreadable = "Failed to open UDF file.";

        QTest::newRow("no file") << int(Japan) << "/elsewhere"
                                 << "file"
                                 << "UDF file not found.";
        // Writing a file below UdfPath turns UdfPath itself into a folder, so the path exists but
        // cannot be read as a file.
        QTest::newRow("a folder") << int(Japan) << UdfPath + QString("/file") << "file"
                                  << unreadable;
        QTest::newRow("a FIFO") << int(Japan) << UdfPath << "fifo" << unreadable;
        QTest::newRow("an endless device") << int(Japan) << UdfPath << "/dev/zero" << unreadable;
        // The file is valid here, yet it must be neither loaded nor complained about. An empty
        // warning means that none may be logged.
        QTest::newRow("not Japan") << int(Europe) << UdfPath << "file"
                                   << "";
    }

    void doesWithoutPronunciations()
    {
        KIV_IN_OWN_PROCESS();
        QFETCH(int, market);
        QFETCH(QString, path);
        QFETCH(QString, stands);
        QFETCH(QString, warning);
        codeFor(Market(market));
        const LogCapture log;
        Rig rig;
        std::optional<Fifo> fifo;
        if (stands == "fifo")
            fifo.emplace(path);
        else if (stands == "file")
            sim::writeFile(path, "4660; one; two\n");
        else
            putLink(path, stands);

        const RadioService service;

        // Opening a FIFO for reading normally blocks until a writer comes, which would hang the
        // constructor of the service.
        QVERIFY2(!fifo || !fifo->heldAReader(), "Waited for a writer of the FIFO");
        rig.amFm.status(0xC02, "00 00" + station("A", "1234"));
        QCOMPARE(pronunciations(service, "A"), "/");
        QCOMPARE(log.count(QtWarningMsg), warning.isEmpty() ? 0 : 1);
        const QString line = "bool RadioServiceMostPrivate::loadPronunciations(const QString&) ";
        QVERIFY2(warning.isEmpty() || log.containsLine(QtWarningMsg, line + warning),
                 qPrintable(log.text()));
        QVERIFY(!log.contains(QtDebugMsg, "UDF file successfully loaded."));
    }

    void keepsTheListsOfTheSimulatedTuners()
    {
        KIV_IN_OWN_PROCESS();
        codeFor(Us);
        sim::MostBus bus;
        const sim::AmFmTunerBlock amFm(bus);
        const sim::DabTunerBlock dab(bus);
        const sim::SatRadioBlock sat(bus);
        const RadioService service;
        {
            // The controllers deliver the simulated lists and are destroyed at the end of this
            // scope, so the service has to answer from its own copies afterwards.
            const Controllers shortLived;
            QCOMPARE(shortLived.dab.services().size(), 3);
        }

        // Sorted because the stations come from several sources, whose order is not the point
        // here.
        QStringList rock = names(service.findByGenre(Genre::Rock)).split(',');
        rock.sort();
        QCOMPARE(rock, QStringList({"Granite", "Granite Extra", "Orbit Anthems"}));
        QCOMPARE(names(service.findByGenre(Genre::Sport)), "Stadium");
        QCOMPARE(service.sdarsStations().last().identifier, 114);
    }
};

KIV_TEST_MAIN(TestRadioService)
#include "tst_radioservice.moc"
