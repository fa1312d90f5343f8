/*
 * Tests the service that answers lookups between ids, uuids and names of media items. A peer
 * announces devices and reports files; on a report the service reads the catalogue from
 * /dev/shmem, deletes the files it has read and emits a signal. An id is the device's instance
 * times 1000000 plus the item's position, counted from 1. Most tests use Rig, which gathers the
 * signals as words, while the first one runs against the simulated media component.
 */
#include "services/dsi/dsispeechinfoclient.h"
#include "services/entertainmentservice.h"
#include "simulator/dsi/mediacomponent.h"
#include "support/dsipeer.h"
#include "support/fifo.h"
#include "support/kivtest.h"

#include <QPointer>

using namespace test;

namespace {

using Service = EntertainmentService;
using Ids = QList<unsigned int>;
using sim::MediaComponent;

// The value 2 has no name here; announcesDevices() shows that it causes no signal for a device
// that is already connected.
enum Status { Initializing = 0, Present = 1, Changed = 3, Gone = 4 };

// Gives each signal a word for the event list of Rig, and lets mayBeDeletedByAnyOfItsSignals() go
// through the same signals one by one.
constexpr std::pair<void (Service::*)(const QByteArray &), const char *> Signals[] = {
    {&Service::deviceConnected, "connected "},
    {&Service::deviceDisconnected, "disconnected "},
    {&Service::deviceDataChanged, "changed "},
    {&Service::deviceDataLoaded, "loaded "},
};

struct Peer : DsiPeer
{
    explicit Peer(sim::DsiNetwork &network)
        : DsiPeer(network, "DMMZibSpeechInfo")
    {
    }

    // Sends one message with the number of devices and then the fields of each. tell() takes hex,
    // hence toHex() on the raw payload. A device left out of the list is not taken as gone; that
    // needs the status Gone.
    void announce(const QList<DsiSpeechInfoClient::DeviceInfo> &devices)
    {
        QByteArray payload = sim::dsiPayload(devices.size());
        for (const auto &device : devices) {
            payload += sim::dsiPayload(CQZString(device.uniqueId), device.status,
                                       device.mostInstanceId, device.type);
        }
        tell(0x80000002, payload.toHex());
    }

    // Tells the service that files are there, without writing any. With a count of 0 the answer
    // ends the waiting for this uuid, but nothing is loaded.
    void reportFiles(const char *uuid, int count = 1)
    {
        tell(0x80000001, sim::dsiPayload(CQZString(uuid), CQZString("f"), 0, count).toHex());
    }

    void provide(const char *uuid, const MediaComponent::Catalogue &catalogue)
    {
        // The files have to exist before the report, since the service reads them when the report
        // arrives.
        MediaComponent::writeFiles(uuid, catalogue);
        reportFiles(uuid);
    }
};

/// Begins with the device ABC on instance 12.
struct Rig
{
    Rig()
    {
        peer.attach(client);
        peer.announce({{"ABC", Present, 12}});
        // Drops the client's greeting, so that takeMessages() in a test returns just what the test
        // caused. For the same reason the signals are connected after the announcement: "connected
        // ABC" never shows up in the events.
        peer.takeMessages();
        for (const auto &[signal, word] : Signals) {
            // The copy "word = word" is needed because C++17 does not let a lambda capture a
            // structured binding directly.
            QObject::connect(&service, signal, [this, word = word](const QByteArray &uuid) {
                events << word + uuid;
            });
        }
    }

    // Also empties the list, so each call returns the events since the last one.
    QByteArray takeEvents() { return std::exchange(events, {}).join(", "); }

    // Members are destroyed in reverse order: the client goes first, then the service, then the
    // event list that its signals write to, and the file tree last.
    const sim::FileTree files;
    sim::DsiNetwork network;
    Peer peer{network};
    QByteArrayList events;
    Service service;
    Registered<DsiSpeechInfoClient> client;
};

// The text is in the spelling of bytes(), so raw data has to go through toHex() first.
void put(const QString &suffix, const QByteArray &spelling)
{
    sim::writeFile("/dev/shmem/ABC." + suffix, bytes(spelling));
}

bool exists(const QString &suffix)
{
    return sim::fileExists("/dev/shmem/ABC." + suffix);
}

// After the magic come six groups, each a count followed by that many uuids with their lengths.
// The first group is empty here, the second holds the titles, and the last four are empty. That
// makes 40 bytes, with 't0' complete after 18 and 't1' after 24.
const char TwoTitles[] = "CACA0000  00000000  02000000 02000000 't0' 02000000 't1'"
                         "00000000 00000000 00000000 00000000";
// A file of names has no count: after the magic come the names with their lengths, in the order of
// the uuids. 'Zero' is complete after 12 bytes and 'One' after 19.
const char TwoNames[] = "CACA0000  04000000 'Zero'  03000000 'One'";

} // namespace

class TestEntertainmentService : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void followsADeviceFromPluggingToUnplugging()
    {
        sim::DsiNetwork network;
        MediaComponent media(network);
        Registered<DsiSpeechInfoClient> client;
        Service service;
        // The service does not ask for files by itself when a device changes; its user has to, and
        // this connection plays that user.
        connect(&service, &Service::deviceDataChanged, &service, &Service::loadDeviceData);
        DsiServiceManager::instance()->add(&client);

        media.plugIn("stick", 64, {{{"t0", "Air"}, {"t1", "Bolero"}}, {{"a0", "Ravel"}}});
        QTRY_COMPARE(service.nameByUuid("t1", Service::Title, 64), "Bolero");
        // The second title of instance 64 has the id 64 * 1000000 + 2.
        QCOMPARE(service.uuidToIdList("t1", Service::Title, 64), Ids{64000002});
        QCOMPARE(service.uuidById(64000001, Service::Artist), "a0");
        QVERIFY(!service.isAnyDeviceInInitialization());

        // A new catalogue replaces the old one as a whole: it has no artists, so "a0" has to
        // vanish along with "Bolero".
        media.plugIn("stick", 64, {{{"t1", "Canon"}}});
        QTRY_COMPARE(service.nameByUuid("t1", Service::Title, 64), "Canon");
        QCOMPARE(service.uuidById(64000001, Service::Artist), "");

        media.unplug("stick");
        QTRY_COMPARE(service.uuidById(64000001, Service::Title), "");
    }

    void overlappingRequestsKeepTheCatalogue()
    {
        Rig rig;
        rig.service.loadDeviceData("ABC");
        rig.service.loadDeviceData("ABC");

        // The component has written the same files twice before its first answer is read.
        rig.peer.provide("ABC", {{{"t0", "Air"}}});
        // Reading deletes the files, so this second report finds none. It still counts as loaded,
        // but must not empty the catalogue that the first one brought.
        rig.peer.reportFiles("ABC");

        QCOMPARE(rig.takeEvents(), "loaded ABC, loaded ABC");
        QCOMPARE(rig.service.nameByUuid("t0", Service::Title, 12), "Air");
    }

    void announcesDevices()
    {
        Rig rig;
        // Each list names D alone, so ABC is missing from all of them until the end of the test.
        const auto eventsFor = [&rig](int status) {
            rig.peer.announce({{"D", status, 13}});
            return rig.takeEvents();
        };

        // A device that was never connected cannot be disconnected.
        QCOMPARE(eventsFor(Gone), "");
        QCOMPARE(eventsFor(Present), "connected D, changed D");
        QCOMPARE(eventsFor(2), "");
        QCOMPARE(eventsFor(Changed), "changed D");
        rig.peer.provide("D", {{{"t0", "Air"}}});
        // Falling back to Initializing counts as a disconnection. "loaded D" belongs to the files
        // provided just before, whose events had not been taken yet.
        QCOMPARE(eventsFor(Initializing), "loaded D, disconnected D");
        QVERIFY(rig.service.isAnyDeviceInInitialization());
        QCOMPARE(eventsFor(Changed), "connected D, changed D");
        QVERIFY(!rig.service.isAnyDeviceInInitialization());
        // The title was loaded before the disconnection. The device has come back, but its
        // catalogue has to be loaded again.
        QCOMPARE(rig.service.uuidById(13000001, Service::Title), "");

        // It has been missing from the list all this time, and is still known.
        rig.peer.announce({{"ABC", Gone, 12}});
        QCOMPARE(rig.takeEvents(), "disconnected ABC");
    }

    void waitsForTheFilesThatItAsksFor()
    {
        Rig rig;
        rig.service.loadDeviceData("ABC");
        // This uuid belongs to no announced device, so its path ends in %0 instead of an
        // instance's first id. It also has to arrive unchanged, although "%2" would be a place
        // marker to QString::arg().
        rig.service.loadDeviceData("%2x");
        QCOMPARE(rig.peer.takeMessages(),
                 QStringList({
                     dsiRequest(0, "04000000 'ABC' 00  18000000 '/dev/shmem/ABC%12000000' 00"),
                     dsiRequest(0, "04000000 '%2x' 00  11000000 '/dev/shmem/%2x%0' 00"),
                 }));

        rig.peer.reportFiles("%2x", 0);
        // The answer for "%2x" has come, so it is ABC that is still awaited. Its removal then ends
        // that waiting too.
        QVERIFY(rig.service.isAnyDeviceInInitialization());
        rig.peer.announce({{"ABC", Gone, 12}});
        QVERIFY(!rig.service.isAnyDeviceInInitialization());
        QCOMPARE(rig.takeEvents(), "disconnected ABC");
    }

    void readsAndDeletesTheSixFiles()
    {
        Rig rig;
        // In this file the composers stand before the genres, while the Tag values checked below
        // have them the other way round. Each uuid is the name of its kind, so a mix-up would
        // show.
        put("uuid", "CACA0000  01000000 01000000 'x'  01000000 06000000 'titles'"
                    "01000000 07000000 'artists'  01000000 06000000 'albums'"
                    "01000000 09000000 'composers'  01000000 06000000 'genres'");
        const QByteArrayList kinds = {"titles", "artists", "albums", "genres", "composers"};
        for (const QByteArray &kind : kinds)
            put(kind, "CACA0000 03000000 '" + kind.left(3) + "'");
        const LogCapture log;

        rig.peer.reportFiles("ABC");

        QCOMPARE(log.count(QtWarningMsg), 0);
        QVERIFY(!exists("uuid"));
        for (int tag = 0; tag < kinds.size(); ++tag) {
            QCOMPARE(rig.service.uuidById(12000001, Service::Tag(tag)), kinds[tag]);
            QCOMPARE(rig.service.nameByUuid(kinds[tag], Service::Tag(tag), 12), kinds[tag].left(3));
            QVERIFY(!exists(kinds[tag]));
        }
    }

    void looksItemsUp()
    {
        Rig rig;
        // Five devices share instance 12, but only ABC and DEF get to contribute: "old" is
        // announced as gone, while "fresh" and "unloaded" have no files. "other" has the same uuid
        // under instance 13.
        rig.peer.announce({{"old", Gone, 12},
                           {"fresh", Present, 12},
                           {"ABC", Present, 12},
                           {"DEF", Present, 12},
                           {"unloaded", Present, 12},
                           {"other", Present, 13}});
        for (const char *uuid : {"old", "other"})
            rig.peer.provide(uuid, {{{"t1", "Elsewhere"}}});
        // The item without uuid still takes position 1, which moves the two "t1" to 12000002 and
        // 12000003.
        rig.peer.provide("ABC", {{{"", ""}, {"t1", "One"}, {"t1", "Twin"}}});
        rig.peer.provide("DEF", {{{"t1", "Uno"}, {"t", "Due"}}, {{"99999998", "Real"}}});
        const Service &service = rig.service;

        // Each device gives the id of its first match, in the order of the list, so the twin at
        // 12000003 is left out.
        QCOMPARE(service.uuidToIdList("t1", Service::Title, 12), Ids({12000002, 12000001}));
        // A uuid that equals the placeholder id of the asked tag stands for itself and comes
        // first, before real items that happen to bear it. For titles the placeholder is another
        // number, so the next line finds nothing.
        QCOMPARE(service.uuidToIdList("99999998", Service::Artist, 12), Ids({99999998, 12000001}));
        QCOMPARE(service.uuidToIdList("99999998", Service::Title, 12), Ids());
        QCOMPARE(service.nameByUuid("t1", Service::Title, 12), "One");
        QCOMPARE(service.nameByUuid("t", Service::Title, 12), "Due");
        QCOMPARE(service.uuidById(12000003, Service::Title), "t1");
        // These are no id at all, position 0, one position past the last title, and an instance
        // that no device has.
        for (const quint32 id : {0, 12000000, 12000004, 14000001})
            QCOMPARE(service.uuidById(id, Service::Title), "");
        // Tags -1 and 5 lie outside the range. Tag 4 is valid, but these devices have nothing for
        // it, and its placeholder "0" must not come back as an id.
        for (const int tag : {-1, 4, 5}) {
            QCOMPARE(service.uuidById(12000002, Service::Tag(tag)), "");
            QCOMPARE(service.uuidToIdList("0", Service::Tag(tag), 12), Ids());
            QCOMPARE(service.nameByUuid("t1", Service::Tag(tag), 12), "");
        }
    }

    void givesNoIdThatNamesAnotherInstance()
    {
        Rig rig;
        // 4295 * 1000000 exceeds 32 bits: the id of the first title would wrap round to 32705 and
        // seem to belong to instance 0.
        rig.peer.announce({{"ABC", Present, 12}, {"high", Present, 4295}});
        rig.peer.provide("high", {{{"t0", "Air"}}});
        const QByteArray emptyEntries(4 * 999998, '\0');
        // The count 40420F00 is 1000000. After 999998 empty entries 'y' is number 999999, the last
        // that fits, while 'z' would get 13000000, an id of instance 13. The final 16 bytes are
        // the empty counts of the remaining four groups.
        sim::writeFile("/dev/shmem/ABC.uuid", bytes("CACA0000 00000000 40420F00") + emptyEntries
                                                  + bytes("01000000 'y' 01000000 'z'")
                                                  + emptyEntries.left(16));
        rig.peer.reportFiles("ABC");

        QCOMPARE(rig.service.uuidToIdList("y", Service::Title, 12), Ids{12999999});
        QCOMPARE(rig.service.uuidToIdList("z", Service::Title, 12), Ids());
        QCOMPARE(rig.service.uuidToIdList("t0", Service::Title, 4295), Ids());
    }

    void copesWithBadFiles_data()
    {
        QTest::addColumn<QByteArray>("uuids");
        QTest::addColumn<QByteArray>("names");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QByteArray>("served");
        QTest::addColumn<QString>("left");
        // "served" is the uuid of the first title and the name of "t0", joined by "=", and "left"
        // joins the names of the files that still exist. An empty spelling means that the file is
        // not written.
        const auto row = [](const char *name, const QByteArray &uuids, const QByteArray &names,
                            const QString &message, const QByteArray &served, const QString &left) {
            QTest::newRow(name) << uuids << names << message << served << left;
        };
        const QString invalid = "Invalid file format: \"/dev/shmem/ABC.";

        row("no uuids", "", TwoNames, "", "=", "titles");
        row("no names", TwoTitles, "", "", "t0=", "");
        // A file with the wrong magic stays where it is. If it is the one with the uuids, the
        // names are not touched either.
        row("wrong magic", "CBCA0000", TwoNames, invalid + "uuid", "=", "uuidtitles");
        row("wrong magic of names", TwoTitles, "CACA0001", invalid + "titles", "t0=", "titles");
        row("trailing byte", TwoTitles + QByteArray("00"), TwoNames,
            "Unread data left in the stream.", "t0=Zero", "");
        for (const QByteArray huge : {"FFFFFF7F", "FFFFFFFF"}) {
            // The count is far too large, but the one uuid that follows is whole and is served. In
            // the next row the length is too large, so no entry is whole.
            row("count " + huge, "CACA0000 00000000" + huge + "02000000 't0'", TwoNames,
                "cut short", "t0=Zero", "");
            row("uuid length " + huge, "CACA0000 00000000 01000000" + huge + "'t0'", TwoNames,
                "cut short", "=", "");
            row("name length " + huge, TwoTitles, "CACA0000" + huge + "'Zero'", "cut short",
                "t0=", "");
        }
    }

    void copesWithBadFiles()
    {
        QFETCH(QByteArray, uuids);
        QFETCH(QByteArray, names);
        QFETCH(QString, message);
        Rig rig;
        // Loads a good catalogue first, to show that a bad file does not leave its name "Stale"
        // behind.
        rig.peer.provide("ABC", {{{"t0", "Stale"}}});
        if (!uuids.isEmpty())
            put("uuid", uuids);
        if (!names.isEmpty())
            put("titles", names);
        const LogCapture log;

        rig.peer.reportFiles("ABC");

        // The signal comes for bad files as well, so whoever waits for it is not left waiting.
        QCOMPARE(rig.takeEvents(), "loaded ABC, loaded ABC");
        QCOMPARE(log.count(QtWarningMsg, message) + log.count(QtCriticalMsg, message),
                 message.isEmpty() ? 0 : 1);
        QTEST(rig.service.uuidById(12000001, Service::Title) + '='
                  + rig.service.nameByUuid("t0", Service::Title, 12),
              "served");
        QTEST(QString(exists("uuid") ? "uuid" : "") + (exists("titles") ? "titles" : ""), "left");
    }

    void logsUnderItsName_data()
    {
        QTest::addColumn<QString>("trouble");
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("line");

        // Each expected line begins with the full signature of the function that logs it, so
        // renaming one or changing its parameters breaks these rows.
        const QString check = "virtual void EntertainmentDsiServicePrivate::_q_checkDevices() ";
        const QString load =
            "virtual void EntertainmentDsiServicePrivate::_q_loadDeviceData(const QByteArray&) ";
        const QString names = "static void EntertainmentDsiServicePrivate::loadStringsFromFile("
                              "const QByteArray&, const QByteArray&, QList<QByteArray>&) ";
        const QString device = "DsiSpeechInfoClient::DeviceInfo { uniqueId: \"ABC\", status: %1, "
                               "mostInstanceId: 12, type: 0 }";
        const QString invalid = R"(Invalid file format: "/dev/shmem/ABC.%1")";
        const QString cut = R"(The file is cut short: "/dev/shmem/ABC.%1")";
        // Several rows can share one trouble; "name" then keeps their row names apart.
        const auto row = [](const char *trouble, QtMsgType level, const QString &line,
                            const char *name = nullptr) {
            QTest::newRow(name ? name : trouble) << trouble << int(level) << line;
        };
        row("present", QtDebugMsg, check + R"("ABC" 1)", "each device");
        row("present", QtDebugMsg, check + "Adding device: " + device.arg(1));
        row("changed", QtDebugMsg, check + "Updating device " + device.arg(3));
        row("gone", QtDebugMsg, check + "Removing device: " + device.arg(4));
        row("gone", QtDebugMsg,
            check + "Device disconnected while waiting for file: " + device.arg(4),
            "gone while waiting");
        row("provided", QtDebugMsg,
            "void EntertainmentDsiServicePrivate::checkProvidedFile(QByteArray, QByteArray, "
            R"(DsiSpeechInfoClient::FileStatus, quint32) "ABC" 0)");
        row("asked", QtDebugMsg,
            "virtual bool EntertainmentDsiServicePrivate::isAnyDeviceInInitialization() const "
            R"(false QSet("ABC"))");
        row("uuids magic", QtCriticalMsg, load + invalid.arg("uuid"));
        row("names magic", QtCriticalMsg, names + invalid.arg("titles"));
        row("trailing", QtWarningMsg, load + "Unread data left in the stream.");
        row("uuids cut", QtWarningMsg, load + cut.arg("uuid"));
        row("names cut", QtWarningMsg, names + cut.arg("titles"));
        row("unfit", QtWarningMsg,
            "virtual void EntertainmentDsiServicePrivate::loadDeviceData(const QByteArray&) "
            R"(Refusing a uuid that is not fit for a file name: "../x")");
    }

    void logsUnderItsName()
    {
        QFETCH(QString, trouble);
        QFETCH(int, level);
        QFETCH(QString, line);
        // Stands before the rig, because the lines about ABC being added are logged while the rig
        // is built.
        const LogCapture log;
        Rig rig;

        if (trouble == "changed" || trouble == "gone") {
            // The request has to come first: the line about a device that goes while its file is
            // awaited depends on it.
            rig.service.loadDeviceData("ABC");
            rig.peer.announce({{"ABC", trouble == "gone" ? Gone : Changed, 12}});
        } else if (trouble == "provided") {
            rig.peer.reportFiles("ABC", 0);
        } else if (trouble == "asked") {
            rig.service.loadDeviceData("ABC");
            rig.service.isAnyDeviceInInitialization();
        } else if (trouble == "unfit") {
            rig.service.loadDeviceData("../x");
        } else if (trouble != "present") {
            // "uuids cut" promises one entry in the first group and then ends. "names cut" below
            // announces five bytes and holds four.
            put("uuid", trouble == "uuids magic" ? "CBCA0000"
                        : trouble == "uuids cut" ? "CACA0000 01000000"
                                                 : TwoTitles);
            put("titles", trouble == "names magic" ? "CACA0001"
                          : trouble == "names cut" ? "CACA0000 05000000 'Zero'"
                                                   : TwoNames);
            if (trouble == "trailing")
                put("uuid", TwoTitles + QByteArray("00"));
            rig.peer.reportFiles("ABC");
        }
        QVERIFY2(log.containsLine(QtMsgType(level), line),
                 qPrintable(log.lines(QtMsgType(level)).join('\n')));
    }

    // The media component chooses the names, so a FIFO may stand at any of them.
    void waitsForNoWriterOfAFifo_data()
    {
        QTest::addColumn<QString>("fifo");
        QTest::addColumn<QByteArray>("served");
        QTest::addColumn<QString>("left");
        // Opening a FIFO to read normally blocks until somebody opens it to write. The pipe has to
        // be passed over and left in place; if it stands for the uuids, the titles stay unread
        // too.
        QTest::newRow("uuids") << "uuid" << QByteArray("=") << "uuidtitles";
        QTest::newRow("names") << "titles" << QByteArray("t0=") << "titles";
    }

    void waitsForNoWriterOfAFifo()
    {
        QFETCH(QString, fifo);
        Rig rig;
        const Fifo pipe("/dev/shmem/ABC." + fifo);
        const LogCapture log;

        // The second round shows that a pipe left over from the first does no harm. The ordinary
        // file is written anew each time, because loading deletes it.
        for (int load = 0; load < 2; ++load) {
            if (fifo != "uuid")
                put("uuid", TwoTitles);
            if (fifo != "titles")
                put("titles", TwoNames);
            rig.peer.reportFiles("ABC");
        }

        QCOMPARE(rig.takeEvents(), "loaded ABC, loaded ABC");
        QVERIFY2(!pipe.heldAReader(), "Waited for a writer of the FIFO");
        // The pipe is passed over silently, without even a warning.
        QCOMPARE(log.count(QtWarningMsg) + log.count(QtCriticalMsg), 0);
        QTEST(rig.service.uuidById(12000001, Service::Title) + '='
                  + rig.service.nameByUuid("t0", Service::Title, 12),
              "served");
        QTEST(QString(exists("uuid") ? "uuid" : "") + (exists("titles") ? "titles" : ""), "left");
    }

    void servesOnlyWholeEntriesOfACutFile()
    {
        Rig rig;
        const LogCapture quiet;

        // Cuts the file after every byte. From 18 bytes on 't0' is whole, from 24 on 't1', and a
        // warning about the rest does not take them back.
        for (int size = 0; size <= bytes(TwoTitles).size(); ++size) {
            put("uuid", bytes(TwoTitles).left(size).toHex());
            rig.peer.reportFiles("ABC");
            QCOMPARE(rig.service.uuidById(12000001, Service::Title), size >= 18 ? "t0" : "");
            QCOMPARE(rig.service.uuidById(12000002, Service::Title), size >= 24 ? "t1" : "");
            // An entry that was cut off must not turn into an item with an empty uuid.
            QCOMPARE(rig.service.uuidToIdList("", Service::Title, 12), Ids());
        }
        // Stops one byte short of the full 19, so the name of "t1" is never whole, while "Zero"
        // counts from 12 bytes on.
        for (int size = 0; size < bytes(TwoNames).size(); ++size) {
            put("uuid", TwoTitles);
            put("titles", bytes(TwoNames).left(size).toHex());
            rig.peer.reportFiles("ABC");
            QCOMPARE(rig.service.nameByUuid("t0", Service::Title, 12), size >= 12 ? "Zero" : "");
            QCOMPARE(rig.service.nameByUuid("t1", Service::Title, 12), "");
        }
    }

    void keepsAUuidInsideTheSharedFolder()
    {
        Rig rig;
        rig.peer.announce({{"../x", Present, 12}});
        const LogCapture log;

        rig.service.loadDeviceData("../x");
        // A zero byte inside the uuid would end the path early wherever it is passed on as a C
        // string.
        rig.service.loadDeviceData(bytes("'ABC' 00"));
        rig.peer.provide("../x", {{{"t0", "Secret"}}});

        // One warning for each of the two requests, and one for the report that provide() sends.
        QCOMPARE(log.count(QtWarningMsg, "not fit for a file name"), 3);
        QCOMPARE(rig.peer.takeMessages(), QStringList());
        QVERIFY(!rig.service.isAnyDeviceInInitialization());
        QCOMPARE(rig.service.uuidById(12000001, Service::Title), "");
        // "/dev/shmem/../x.uuid" is "/dev/x.uuid". The files are really there, and since reading
        // would delete them, their presence shows that they were left alone.
        QVERIFY(sim::fileExists("/dev/x.uuid") && sim::fileExists("/dev/x.titles"));
    }

    void mayBeDeletedByAnyOfItsSignals()
    {
        for (const auto &entry : Signals) {
            Rig rig;
            // A second service next to the one in the rig, on the heap so that a slot can delete
            // it in the middle of its own signal.
            const QPointer service(new Service);
            connect(service.data(), entry.first, [service] { delete service.data(); });

            // With two devices in the list, the service still has work ahead of it when the signal
            // for the first one deletes it. The three messages together cause all four signals.
            rig.peer.announce({{"D", Present, 13}, {"E", Present, 14}});
            rig.peer.reportFiles("D");
            rig.peer.announce({{"D", Gone, 13}, {"E", Gone, 14}});

            QVERIFY(!service);
        }
    }

    void knowsSourcesWithoutItsClient()
    {
        Service service;
        {
            // The client comes and goes while the service exists, so everything below has to work
            // without one.
            const Registered<DsiSpeechInfoClient> client;
        }
        service.loadDeviceData("ABC");
        QVERIFY(!service.isAnyDeviceInInitialization());
        QCOMPARE(service.uuidById(12000001, Service::Title), "");
        // The instance follows from the id alone, by dividing by 1000000; no device is needed.
        QCOMPARE(service.mostInstanceIdById(12999999), 12u);
        QCOMPARE(service.artistAlbumId(5, 7), 5u);

        const QHash<quint32, int> sources = {{12, 1}, {13, 2}, {64, 3}, {65, 3}, {66, 3},
                                             {14, 4}, {80, 5}, {81, 5}, {82, 5}, {83, 5},
                                             {84, 5}, {85, 5}, {96, 6}, {15, 7}};
        // Instances missing from the table have to give source 0, the default of value(). Instance
        // 65, for example, is asked for as 65000001 and gives 3.
        for (quint32 instance = 0; instance < 300; ++instance) {
            QCOMPARE(int(service.sourceById(instance * 1000000 + 1, Service::Title)),
                     sources.value(instance));
        }
    }

    void hasPlaceholders()
    {
        // Both lists are in the order of the Tag values. The last tag has no placeholder of its
        // own, just "0" and an empty text.
        const QStringList ids = {"99999996", "99999998", "99999999", "99999997", "0"};
        const QStringList texts = {"Unknown track", "Unknown artist", "Unknown album",
                                   "Unknown genre", ""};
        for (int i = 0; i < ids.size(); ++i) {
            const auto tag = Service::Tag(i);
            QCOMPARE(Service::unknownId(tag), ids[i]);
            QCOMPARE(Service::unknownText(tag, Language::BritishEnglish, false), texts[i]);
            QCOMPARE(Service::unknownText(tag, Language::Cantonese, true), "");
            QCOMPARE(Service::unknownText(tag, Language::None, true), "");
        }
        // With true as the last argument the text comes abbreviated, in the languages that have
        // one; Cantonese and None gave an empty text above.
        QCOMPARE(Service::unknownText(Service::Album, Language::Portuguese, true),
                 "Álbum desconh.");
        QCOMPARE(Service::unknownText(Service::Title, Language::Japanese, false), "不明なトラック");
    }
};

KIV_TEST_MAIN(TestEntertainmentService)
#include "tst_entertainmentservice.moc"
