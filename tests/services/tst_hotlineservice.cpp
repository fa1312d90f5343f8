/*
 * Turns hotline files into contacts and checks what the service keeps, announces and logs. The rig
 * writes JSON into a simulated file tree and has the service read it, since generateContactList()
 * is what loads the file. A file that is not a valid list leaves the earlier contacts in place,
 * while a bad element costs only itself.
 */
#include "platform/io/fileroot.h"
#include "services/hotlineservice.h"
#include "support/fifo.h"
#include "support/kivtest.h"

using namespace test;

namespace {

constexpr char Roadside[] = R"({"id": 9, "name": "Roadside", "phoneNumber": "0800 1", "x": 1})";
constexpr char HotlineFile[] = "/mnt/share/speech/hotlines.json";
constexpr char Dealer[] = R"({"id": 9, "name": "Händler", "phoneNumber": "0800 2"})";

struct Rig
{
    // Declared ahead of the service, so the file tree and the log exist before it is constructed
    // and outlast it.
    sim::FileTree files;
    LogCapture log;
    HotlineService service;
    QSignalSpy available{&service, &HotlineService::hotlinesAvailable};

    void read(const QByteArray &content)
    {
        sim::writeFile(HotlineFile, content);
        service.generateContactList();
    }
    void readList(const QByteArrayList &hotlines) { read('[' + hotlines.join(',') + ']'); }
};

} // namespace

class TestHotlineService : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void hotlinesBecomeContacts()
    {
        Rig rig;
        rig.readList({Roadside, Dealer});

        // Ids are 60000 plus the position in the list. Both entries carry the id 9 in the file,
        // which is ignored, as is the extra member x.
        const PimContact roadside(60000, "Roadside", {}, {{"0800 1", 0}}, {});
        const PimContact dealer(60001, "Händler", {}, {{"0800 2", 0}}, {});
        QCOMPARE(rig.service.contactList(), QList<PimContact>({roadside, dealer}));
        QCOMPARE(rig.service.contactById(60001), dealer);
        QCOMPARE(rig.service.contactById(9), PimContact());
        QVERIFY(rig.service.isValidContactId(60001));
        QVERIFY(!rig.service.isValidContactId(60002));
        QCOMPARE(rig.available, QList<QVariantList>({{true}}));
    }

    void onlyAChangeIsAnnounced()
    {
        Rig rig;
        // An empty list equals the initial state, so nothing is announced.
        rig.readList({});
        QCOMPARE(rig.available.size(), 0);
        rig.readList({Roadside});
        rig.readList({Roadside});
        QCOMPARE(rig.available.size(), 1);
        // Dealer takes over the id 60000 from Roadside. The announcement therefore has to depend
        // on the content and not on ids or the number of entries.
        rig.readList({Dealer});
        QCOMPARE(rig.available.size(), 2);
        rig.readList({});
        QCOMPARE(rig.available.size(), 3);
        QVERIFY(rig.service.contactList().isEmpty());
        QVERIFY(rig.log.contains(QtDebugMsg, "0 hotlines have been cached."));
    }

    void aBadFileChangesNothing()
    {
        Rig rig;
        // Three ways to fail: no file at all, then an object instead of a list, then a list that
        // is not closed. The good list read in between must survive the last two.
        rig.service.generateContactList();
        rig.readList({Roadside});
        rig.read(Dealer);
        rig.read(QByteArray("[") + Dealer);

        QCOMPARE(rig.log.count(QtWarningMsg, "Invalid format."), 3);
        QCOMPARE(rig.service.contactById(60000).firstName, "Roadside");
        QCOMPARE(rig.available.size(), 1);
    }

    void waitsForNoWriterOfAFifo()
    {
        Rig rig;
        rig.readList({Roadside});
        // The FIFO takes the place of the regular file. A plain blocking open for reading would
        // wait until a writer appears, and here none does.
        QFile::remove(kiv::rootedPath(HotlineFile));
        const Fifo fifo(HotlineFile);

        rig.service.generateContactList();

        QVERIFY2(!fifo.heldAReader(), "Waited for a writer of the FIFO");
        QVERIFY2(rig.log.containsLine(QtWarningMsg,
                                      "void HotlineService::generateContactList() Invalid format."),
                 qPrintable(rig.log.text()));
        QCOMPARE(rig.service.contactById(60000).firstName, "Roadside");
        QCOMPARE(rig.available.size(), 1);
    }

    void aBadElementLeavesAGap_data()
    {
        QTest::addColumn<QByteArray>("element");
        QTest::newRow("no name") << QByteArray(R"({"id": 1, "phoneNumber": "1"})");
        QTest::newRow("numeric number") << QByteArray(R"({"id": 1, "name": "", "phoneNumber": 1})");
        QTest::newRow("text id") << QByteArray(R"({"id": "1", "name": "", "phoneNumber": "1"})");
        QTest::newRow("no object") << QByteArray("5");
    }

    void aBadElementLeavesAGap()
    {
        QFETCH(QByteArray, element);
        Rig rig;
        // The bad element uses up its position: Roadside gets 60000, 60001 stays vacant and Dealer
        // gets 60002.
        rig.readList({Roadside, element, Dealer});

        QCOMPARE(rig.service.contactList().size(), 2);
        QCOMPARE(rig.service.contactById(60002).firstName, "Händler");
        // The colon marks the message for a single element; the one for a whole file ends in a
        // full stop.
        QCOMPARE(rig.log.count(QtWarningMsg, "Invalid format:"), 1);
    }

    void logsUnderItsName_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("line");

        const QString name = "void HotlineService::generateContactList()";
        // The line is the bare signature, logged even when the list is empty.
        QTest::newRow("each read") << QByteArray("[]") << int(QtDebugMsg) << name;
        QTest::newRow("no list") << QByteArray("{}") << int(QtWarningMsg)
                                 << name + " Invalid format.";
        QTest::newRow("a bad element")
            << QByteArray(R"([{"id": 1, "phoneNumber": "1"}])") << int(QtWarningMsg)
            << name + R"( Invalid format: QJsonObject({"id":1,"phoneNumber":"1"}))";
        QTest::newRow("cached") << '[' + QByteArray(Roadside) + ']' << int(QtDebugMsg)
                                << name + " 1 hotlines have been cached.";
    }

    void logsUnderItsName()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, level);
        QFETCH(QString, line);
        Rig rig;
        rig.read(content);
        QVERIFY2(rig.log.containsLine(QtMsgType(level), line),
                 qPrintable(rig.log.lines(QtMsgType(level)).join('\n')));
    }

    void theIdsDoNotWrap()
    {
        Rig rig;
        // Numbered on, the last of 6000 entries would get 65999, which wraps to 463 in 16 bits.
        // The list stops at 65534 instead: 60000 to 65534 makes 5535 contacts, and the other 465
        // are dropped.
        rig.readList(QVector<QByteArray>(6000, Dealer).toList());

        const QList<PimContact> contacts = rig.service.contactList();
        QCOMPARE(contacts.size(), 5535);
        QCOMPARE(contacts.last().id, 65534);
    }
};

KIV_TEST_MAIN(TestHotlineService)
#include "tst_hotlineservice.moc"
