#include "platform/io/fileroot.h"
#include "services/hotlineservice.h"
#include "services/network/hotlinedownloader.h"
#include "services/network/languagelistdownloader.h"
#include "services/network/sttaccountinfodownloader.h"
#include "support/deadline.h"
#include "support/fifo.h"
#include "support/fulldisk.h"
#include "support/onlinerig.h"
#include "support/trackerrig.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QScopedValueRollback>
#include <QTimer>

using namespace test;
using sim::Reply;

namespace {

constexpr char Hotlines[] = "/mnt/share/speech/hotlines.json";
constexpr char HotlinesRecord[] = "/mnt/share/speech/hotlines_timestamp.json";
constexpr char Languages[] = "/mnt/share/speech/languages.json";
constexpr char Account[] = "/mnt/share/speech/sttlanguages.xml";

constexpr int Week = 604800;

/// \a text with double quotes for its single ones.
QByteArray quoted(QByteArray text)
{
    return text.replace("'", "\"");
}

QByteArray record(const QByteArray &timestamp, int interval, bool downloaded)
{
    return quoted("{'timestamp':'" + timestamp + "','interval':" + QByteArray::number(interval)
                  + ",'downloaded':" + (downloaded ? "true}" : "false}"));
}

QByteArray secondsAgo(int seconds)
{
    return QDateTime::currentDateTimeUtc().addSecs(-seconds).toString(Qt::ISODate).toUtf8();
}

QJsonObject storedRecord()
{
    return QJsonDocument::fromJson(sim::readFile(HotlinesRecord)).object();
}

QByteArray account(const QByteArray &content)
{
    return "<reply><prov_short_info>" + content + "</prov_short_info></reply>";
}

struct Rig
{
    /// Runs one cycle of the \a downloader to its end.
    static bool download(Downloader &downloader)
    {
        QSignalSpy finished(&downloader, &Downloader::finished);
        downloader.initialize();
        return finished.wait(30000);
    }
    sim::Request request() const { return online.backend.requests().value(0); }

    const LogCapture log;
    const sim::FileTree files;
    TrackerRig vehicle;
    OnlineRig online;
};

} // namespace

class TestDownloader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void decidesByTheTimestampFile_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<int>("longestDelay"); // In seconds; -1 if no download is due.
        QTest::addColumn<int>("intervalAfter");
        QTest::addColumn<bool>("downloadedAfter");

        const QByteArray old = secondsAgo(Week);
        QTest::newRow("first start") << QByteArray() << 0 << 3000000 << false;
        QTest::newRow("never downloaded")
            << record(secondsAgo(5), 3000000, false) << 0 << 1500000 << false;
        QTest::newRow("fresh") << record(secondsAgo(Week - 600), 93751, true) << -1 << 46875
                               << true;
        QTest::newRow("a week old") << record(old, 119999, true) << 60 << 59999 << true;
        QTest::newRow("one step") << record(old, 59999, true) << 0 << 29999 << true;
        QTest::newRow("negative interval") << record(old, -90000, true) << 60 << -45000 << true;
        QTest::newRow("not JSON") << QByteArray("{") << 2970 << 3000000 << false;
        QTest::newRow("key missing")
            << quoted("{'interval':0,'timestamp':'" + old + "'}") << 2970 << 3000000 << false;
        QTest::newRow("no date") << record("never", 0, true) << 2970 << 3000000 << false;
    }

    void decidesByTheTimestampFile()
    {
        QFETCH(QByteArray, stored);
        QFETCH(int, longestDelay);
        const LogCapture quiet;
        int longestSeen = -1;

        // The delay is random, so it takes some starts to see its range.
        for (int start = 0; start < 50; ++start) {
            const sim::FileTree files;
            if (!stored.isEmpty())
                sim::writeFile(HotlinesRecord, stored);
            HotlineDownloader downloader;
            const QSignalSpy finished(&downloader, &Downloader::finished);

            downloader.initialize();

            const QTimer *timer = downloader.findChild<QTimer *>();
            QCOMPARE(timer->isActive(), longestDelay >= 0);
            QCOMPARE(finished.count(), longestDelay >= 0 ? 0 : 1);
            QCOMPARE(timer->interval() % 30000, 0);
            if (timer->isActive())
                longestSeen = qMax(longestSeen, timer->interval() / 1000);
            QTEST(storedRecord().value("interval").toInt(), "intervalAfter");
            QTEST(storedRecord().value("downloaded").toBool(), "downloadedAfter");
            QVERIFY(storedRecord().value("timestamp").toString().endsWith('Z'));
        }
        QVERIFY(longestSeen <= longestDelay);
        QVERIFY(longestDelay <= 0 || longestSeen > longestDelay / 2);
    }

    void keepsTheTimestampFileOnAFullDisk_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QStringList>("criticals");
        const QString check = "bool Downloader::isRequestNeeded() ";
        QTest::newRow("first start") << QByteArray() << QStringList();
        QTest::newRow("unreadable")
            << QByteArray("{") << QStringList{check + "Failed to read timestamp file."};
        QTest::newRow("due") << record(secondsAgo(Week), 0, true)
                             << QStringList{check + "Failed to write timestamp file."};
    }

    // Without a record, a download would be due again at every start.
    void keepsTheTimestampFileOnAFullDisk()
    {
        QFETCH(QByteArray, stored);
        Rig rig;
        if (!stored.isEmpty())
            sim::writeFile(HotlinesRecord, stored);
        HotlineDownloader downloader;
        const QSignalSpy finished(&downloader, &Downloader::finished);

        {
            const FullDisk fullDisk(1);
            downloader.initialize();
        }

        QVERIFY(rig.log.containsLine(
            QtWarningMsg, "bool Downloader::writeTimestampFile(const QDateTime&, int, bool) "
                          "const Unable to open file for writing: \""
                              + QString(HotlinesRecord) + '"'));
        QTEST(rig.log.lines(QtCriticalMsg), "criticals");
        QCOMPARE(finished.count(), 1);
        QVERIFY(!downloader.findChild<QTimer *>()->isActive());
        QCOMPARE(sim::readFile(HotlinesRecord), stored);
    }

    void readsOnlyRegularFiles_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("line");
        QTest::newRow("timestamps") << HotlinesRecord << int(QtWarningMsg)
                                    << "bool Downloader::readTimestampFile(QDateTime&, int&, "
                                       "bool&) const Unable to parse file: "
                                       "\"/mnt/share/speech/hotlines_timestamp.json\"";
        QTest::newRow("languages") << Languages << int(QtWarningMsg)
                                   << "void LanguageListDownloader::generateLanguageList() "
                                      "Invalid format.";
        QTest::newRow("account") << Account << int(QtCriticalMsg)
                                 << "void SttAccountInfoDownloader::generateLanguageList() "
                                    "Failed to open /mnt/share/speech/sttlanguages.xml";
    }

    void readsOnlyRegularFiles()
    {
        QFETCH(QString, path);
        QFETCH(int, level);
        QFETCH(QString, line);
        const sim::FileTree files;
        const Fifo fifo(path);
        const LogCapture log;

        {
            // A write through the FIFO would wait for a reader for ever.
            const Deadline deadline("Reading and writing the downloaders' files");
            HotlineDownloader().initialize();
            QCOMPARE(LanguageListDownloader().getLanguageList(), QStringList());
            QCOMPARE(SttAccountInfoDownloader().getLanguageList(), QList<Language>());
        }

        QVERIFY2(!fifo.heldAReader(), "Waited for a writer of the FIFO");
        QVERIFY2(log.containsLine(QtMsgType(level), line), qPrintable(log.text()));
    }

    void waitsForADataConnection()
    {
        Rig rig;
        rig.vehicle.setOnline(false);
        LanguageListDownloader downloader;
        const QSignalSpy available(&downloader, &Downloader::fileAvailable);
        downloader.initialize();
        QTRY_VERIFY(rig.log.contains(QtDebugMsg, "Downloader::State { WaitForConnection }"));
        QVERIFY(!downloader.isRequestNeeded());
        QCOMPARE(rig.online.proxy.requests().size(), 0);

        rig.vehicle.setOnline(true);

        QTRY_COMPARE(available.count(), 1);
        QVERIFY(downloader.isRequestNeeded());
    }

    void aDownloadedHotlineFileBecomesContacts()
    {
        Rig rig;
        HotlineService service;
        HotlineDownloader downloader;
        connect(&downloader, SIGNAL(fileAvailable()), &service, SLOT(generateContactList()));

        QVERIFY(rig.download(downloader));

        QCOMPARE(rig.request().method + ' ' + rig.request().target,
                 "GET /mainstatic/hotlines.json");
        QCOMPARE(rig.request().header("Accept"), "application/json");
        QCOMPARE(rig.request().header("Accept-Encoding"), "gzip, deflate");
        QCOMPARE(rig.request().header("Content-Length"), "0");
        QCOMPARE(service.contactList().size(), 2);
        QCOMPARE(service.contactById(60000).firstName, "Roadside Assistance");
        QCOMPARE(storedRecord().value("interval").toInt(), 3000000);
        QVERIFY(!storedRecord().value("timestamp").toString().endsWith('Z'));

        // At the next start the file is announced at once, and is fresh enough.
        HotlineDownloader next;
        const QSignalSpy available(&next, &Downloader::fileAvailable);
        const QSignalSpy finished(&next, &Downloader::finished);
        next.initialize();
        QCOMPARE(available.count(), 1);
        QCOMPARE(finished.count(), 1);

        // An empty list is a valid one.
        const QScopedValueRollback<qint64> alwaysDue(DownloadTimerInterval, 0);
        sim::writeFile(HotlinesRecord, record(secondsAgo(1), 0, true));
        rig.online.backend.enqueue(Reply::ok("[]"));
        HotlineDownloader last;
        QVERIFY(rig.download(last));
        QCOMPARE(sim::readFile(Hotlines), "[\n]\n");
    }

    // A process killed while Qt renames the new file over the old one leaves the new one under a
    // name of its own, and the folder is on flash.
    void removesWhatAKilledReplacementLeft()
    {
        Rig rig;
        const QString folder = "/mnt/share/speech/";
        const QStringList leftovers = {"hotlines.json.aBcDeF", "hotlines.json.QWERTY",
                                       "hotlines_timestamp.json.xyzabc"};
        const QStringList others = {"hotlines.json.aBcDe",   "hotlines.json.aBcDeFg",
                                    "hotlines.json.aBc1eF",  "hotlinesXjson.aBcDeF",
                                    "xhotlines.json.aBcDeF", "hotlines.json..aBcDe",
                                    "languages.json.aBcDeF", "languages.json"};
        for (const QString &name : leftovers + others)
            sim::writeFile(folder + name, "left");
        putLink(folder + "hotlines.json.LiNkEd", kiv::rootedPath(folder + "languages.json"));
        sim::writeFile(Hotlines, "[]");
        HotlineService service;
        HotlineDownloader downloader;
        connect(&downloader, SIGNAL(fileAvailable()), &service, SLOT(generateContactList()));

        QVERIFY(rig.download(downloader));

        QCOMPARE(service.contactList().size(), 2);
        QVERIFY(storedRecord().value("downloaded").toBool());
        for (const QString &name : leftovers)
            QVERIFY2(!sim::fileExists(folder + name), qPrintable(name));
        for (const QString &name : others)
            QVERIFY2(sim::readFile(folder + name) == "left", qPrintable(name));
        QVERIFY(QFileInfo(kiv::rootedPath(folder + "hotlines.json.LiNkEd")).isSymLink());
    }

    void fetchesTheLanguageList()
    {
        Rig rig;
        rig.online.backend.enqueue(
            Reply::ok(quoted("{'languageDescription':["
                             "{'languageCode':'fra','languageName':'Français'},"
                             "{'languageCode':'xyz','languageName':'Unknown'},"
                             "{'languageCode':'ita'},7,"
                             "{'languageCode':'deu','languageName':'Deutsch'}]}")));
        LanguageListDownloader downloader;
        QCOMPARE(downloader.getLanguageList(), QStringList());

        QVERIFY(rig.download(downloader));

        const QStringList expected = {"6", "Français", "1", "Deutsch"};
        QCOMPARE(rig.request().target, "/main/language");
        QCOMPARE(downloader.getLanguageList(), expected);
        QCOMPARE(languageDisplayName(Language::French), "Français");
        const QString fill =
            "void LanguageListDownloader::parseLanguageList(const QJsonDocument&) ";
        for (const char *words : {"Failed to convert the language: \"xyz\"",
                                  "Invalid language format: QJsonValue(object, "
                                  "QJsonObject({\"languageCode\":\"ita\"}))",
                                  "Invalid language format: QJsonValue(double, 7)"})
            QVERIFY2(rig.log.containsLine(QtWarningMsg, fill + words), words);
        QCOMPARE(LanguageListDownloader().getLanguageList(), expected);
    }

    void fetchesTheAccountInformation()
    {
        Rig rig;
        sim::writeFile(
            Account, account("<a><dict_lang_set><lang>it</lang><lang>xx</lang></dict_lang_set></a>"
                             "<dict_lang_set><lang>es</lang></dict_lang_set>"));
        SttAccountInfoDownloader downloader;
        QCOMPARE(downloader.getLanguageList(), QList<Language>{Language::Italian});

        QVERIFY(rig.download(downloader));

        QCOMPARE(rig.request().method + ' ' + rig.request().path(), "POST /poi/AccountInfo");
        QCOMPARE(rig.request().headers("Content-Length").size(), 1);
        QCOMPARE(rig.request().body,
                 quoted("<?xml version='1.0' encoding='UTF-8'?>"
                        "<sttRequest version='2.0' xmlns='" KIV_STT_REQUEST_NAMESPACE "'><metadata>"
                        "<data name='HmiLang'>de</data><data name='Uname'>orv</data>"
                        "<data name='CarKeyID'>10</data><data name='Market'>DE</data>"
                        "</metadata></sttRequest>"));
        const QList<Language> expected = {Language::German, Language::AmericanEnglish};
        QCOMPARE(downloader.getLanguageList(), expected);
        QCOMPARE(SttAccountInfoDownloader().getLanguageList(), expected);
    }

    void refusesAMalformedReply_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("line");

        const QString hotlines =
            "virtual bool HotlineDownloader::parse(const HttpData&, QByteArray&) ";
        const QString languages =
            "virtual bool LanguageListDownloader::parse(const HttpData&, QByteArray&) ";
        const QString noData = "void Downloader::checkReply(const HttpData&) Invalid data";
        const QByteArray german = "<dict_lang_set><lang>de</lang></dict_lang_set>";
        QTest::newRow("hotlines, not JSON")
            << Hotlines << QByteArray("[{")
            << hotlines + "JSON parsing error: \"unterminated object\" \"[{\"";
        QTest::newRow("hotlines, an object")
            << Hotlines << QByteArray("{}")
            << hotlines + "Invalid JSON array received: QJsonDocument({})";
        QTest::newRow("languages, empty")
            << Languages << QByteArray()
            << languages + "JSON parsing error: \"illegal value\" \"\"";
        QTest::newRow("languages, an array")
            << Languages << QByteArray("[]")
            << languages + "Invalid JSON array received: QJsonDocument([])";
        QTest::newRow("account, not XML") << Account << account(german).chopped(1) << noData;
        QTest::newRow("account, two providers")
            << Account << account(german + "<prov_short_info/>") << noData;
        QTest::newRow("account, no set") << Account << account("<lang>de</lang>") << noData;
        QTest::newRow("account, no known language")
            << Account << account("<dict_lang_set><lang>xx</lang></dict_lang_set>") << noData;
        QTest::newRow("account, nested 200,000 deep")
            << Account
            << account(german + QByteArray("<a>").repeated(200000)
                       + QByteArray("</a>").repeated(200000))
            << noData;
    }

    void refusesAMalformedReply()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        Rig rig;
        sim::writeFile(path, "old content");
        rig.online.backend.enqueue(Reply::ok(body));
        HotlineDownloader hotlines;
        LanguageListDownloader languages;
        SttAccountInfoDownloader accountInfo;
        const QMap<QString, Downloader *> downloaders = {
            {Hotlines, &hotlines}, {Languages, &languages}, {Account, &accountInfo}};

        QVERIFY(rig.download(*downloaders[path]));

        QVERIFY(rig.log.containsLine(QtWarningMsg,
                                     "void Downloader::checkReply(const HttpData&) Invalid data"));
        QFETCH(QString, line);
        QVERIFY2(rig.log.containsLine(QtWarningMsg, line), qPrintable(rig.log.text()));
        QCOMPARE(sim::readFile(path), "old content");
        QVERIFY(sim::readFile(path.section('.', 0, 0) + "_timestamp.json")
                    .contains(R"("downloaded": false)"));
    }
};

KIV_TEST_MAIN(TestDownloader)
#include "tst_downloader.moc"
