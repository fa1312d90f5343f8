// What every download has in common, shown on a Downloader and on the keywords downloader.

#include "platform/io/fileroot.h"
#include "services/network/hotlinedownloader.h"
#include "services/network/thirdpartykeywordsdownloader.h"
#include "support/fulldisk.h"
#include "support/onlinerig.h"
#include "support/trackerrig.h"

#include <QDir>
#include <QTimer>

using namespace test;
using sim::Reply;

namespace {

const QByteArray Old = "old content";
const QByteArray New = "[\n    1\n]\n"; // Indented already, so that both store it as it is.

struct Rig
{
    explicit Rig(OnlineRig::Start start = OnlineRig::Online)
        : online(OnlineRig::Tls, start)
    {
        QFETCH_GLOBAL(bool, keywords);
        vehicle.setThirdPartyActive(true);
        if (keywords) {
            path = "/dev/shmem/thirdpartykeywords.eco";
            application = OffboardServices::ThirdPartyKeywords;
            downloader = std::make_unique<ThirdPartyKeywordsDownloader>();
            owner = "ThirdPartyKeywordsDownloader";
        } else {
            auto hotlines = std::make_unique<HotlineDownloader>();
            hotlines->initialize();
            downloader = std::move(hotlines);
        }
        sim::writeFile(path, Old);
        available.emplace(downloader.get(), SIGNAL(fileAvailable()));
        finished.emplace(downloader.get(), SIGNAL(finished()));
    }

    /// The whole line of a message that the downloader's \a operation logs.
    QString line(const QString &operation, const QString &words) const
    {
        return QString("void %1::%2 %3").arg(owner, operation, words);
    }
    bool logged(QtMsgType level, const QString &operation, const QString &words) const
    {
        return log.containsLine(level, line(operation, words));
    }
    /// The states that the downloader's setState() traced, in their order. A state set again, as
    /// by a second socket error, counts once.
    QStringList statesEntered() const
    {
        const QString prefix = line("setState(State)", QString("%1::State { ").arg(owner));
        QStringList states;
        for (const QString &line : log.lines(QtDebugMsg)) {
            if (!line.startsWith(prefix) || !line.endsWith(" }"))
                continue;
            const QString state = line.mid(prefix.size()).chopped(2);
            if (states.value(states.size() - 1) != state)
                states.append(state);
        }
        return states;
    }

    /// The state that was logged last.
    QString state() const { return log.text().section("::State { ", -1).section(' ', 0, 0); }
    QTimer *timer() const { return downloader->findChild<QTimer *>(); }
    void expire() const
    {
        timer()->stop();
        QMetaObject::invokeMethod(downloader.get(), "timeOut");
    }

    const LogCapture log;
    const sim::FileTree files;
    TrackerRig vehicle;
    OnlineRig online;
    QString path = "/mnt/share/speech/hotlines.json";
    OffboardServices::Application application = OffboardServices::Hotlines;
    QString owner = "Downloader"; ///< Of the operations that log.
    std::unique_ptr<QObject> downloader;
    std::optional<QSignalSpy> available;
    std::optional<QSignalSpy> finished;
};

} // namespace

Q_DECLARE_METATYPE(sim::Reply)

class TestDownloadCycle : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase_data()
    {
        QTest::addColumn<bool>("keywords");
        QTest::newRow("hotlines") << false;
        QTest::newRow("keywords") << true;
    }

    void retriesUntilItSucceeds_data()
    {
        QTest::addColumn<Reply>("failure");
        QTest::newRow("refused") << Reply::status(503, New, {"Set-Cookie: id=c00kie"});
        QTest::newRow("cut off") << Reply::ok(New).cutAt(-2);
        QTest::newRow("reset") << Reply::chunked(New, 3).resetAt(-8);
    }

    void retriesUntilItSucceeds()
    {
        QFETCH(Reply, failure);
        Rig rig;
        rig.online.backend.enqueue(failure);
        rig.online.backend.enqueue(Reply::chunked(New, 4));

        QTRY_COMPARE(rig.state(), "BackendError");
        QCOMPARE(sim::readFile(rig.path), Old);
        QCOMPARE(rig.finished->count(), 0);

        rig.expire();
        QTRY_COMPARE(rig.finished->count(), 1);
        QCOMPARE(rig.available->count(), 1);
        QCOMPARE(sim::readFile(rig.path), New);
        QVERIFY(!rig.log.text().contains("c00kie"));
        QStringList states = {"WaitForConnection", "Downloading", "BackendError",
                              "WaitForConnection", "Downloading", "Done"};
        if (rig.owner == "Downloader")
            states.prepend("WaitForTimeout");
        QCOMPARE(rig.statesEntered(), states);
    }

    void givesUpAtTheFourthExpiry()
    {
        Rig rig;
        rig.online.backend.enqueue(Reply::status(500));
        rig.online.backend.enqueue(Reply::ok(New).stalledAt(-1));
        QTRY_COMPARE(rig.state(), "BackendError");
        QVERIFY(rig.logged(QtDebugMsg, "checkReply(const HttpData&)", "HTTP Response available:"));

        for (const int seconds : {30, 60, 90}) {
            QVERIFY(rig.timer()->isActive());
            QCOMPARE(rig.timer()->interval(), seconds * 1000);
            QCOMPARE(rig.timer()->timerType(), Qt::PreciseTimer);
            QCOMPARE(rig.finished->count(), 0);
            rig.expire();
            QTRY_COMPARE(rig.online.backend.requests().size(), 2);
        }
        QVERIFY(!rig.timer()->isActive());
        QVERIFY2(rig.logged(QtWarningMsg, "timeOut()", "Failed to download in 3 times."),
                 qPrintable(rig.log.text()));

        QSignalSpy lateReply(rig.online.services->createConnection(rig.application),
                             &HttpBackendClient::replyReceived);
        rig.online.backend.resume();
        QVERIFY(lateReply.wait());
        QCOMPARE(rig.finished->count(), 1);
        QCOMPARE(sim::readFile(rig.path), Old);
    }

    void staysDoneWhenTheServerCloses()
    {
        Rig rig;
        rig.online.backend.enqueue(Reply::ok(New).thenClose());
        QTRY_VERIFY2(rig.logged(QtDebugMsg, "checkSocketError(QAbstractSocket::SocketError)",
                                "QAbstractSocket::RemoteHostClosedError"),
                     qPrintable(rig.log.text()));

        for (int i = 0; i < 4; ++i)
            rig.expire();

        QVERIFY(!rig.timer()->isActive());
        QCOMPARE(rig.finished->count(), 1);
        QCOMPARE(rig.online.backend.requests().size(), 1);
    }

    void keepsTheFileIfTheBodyCannotBeDecoded()
    {
        Rig rig;
        rig.online.backend.enqueue(Reply::ok(New, {"Content-Encoding: gzip"}));

        QTRY_COMPARE(rig.finished->count(), 1);
        QCOMPARE(rig.available->count(), 0);
        QCOMPARE(sim::readFile(rig.path), Old);
    }

    void leavesNoPartialFileOnAFullDisk()
    {
        Rig rig;
        rig.online.backend.enqueue(Reply::ok().stalledAt(1));
        QTRY_COMPARE(rig.state(), "Downloading");
        const QDir folder = QFileInfo(kiv::rootedPath(rig.path)).dir();
        QStringList expectedFiles = QDir(folder.path()).entryList();
        HttpData reply;
        reply.statusCode = 200;
        reply.rawBody = New;

        {
            const FullDisk fullDisk(4);
            QMetaObject::invokeMethod(rig.downloader.get(), "checkReply", Q_ARG(HttpData, reply));
        }

        QVERIFY2(rig.logged(QtCriticalMsg, "checkReply(const HttpData&)",
                            "Error occurred during the writing."),
                 qPrintable(rig.log.text()));
        QCOMPARE(rig.finished->count(), 1);
        QCOMPARE(rig.available->count(), 0);
        if (rig.path.startsWith("/dev/shmem/"))
            expectedFiles.removeOne(QFileInfo(rig.path).fileName());
        else
            QCOMPARE(sim::readFile(rig.path), Old);
        QCOMPARE(folder.entryList(), expectedFiles);
    }

    void reportsAFileThatCannotBeOpened()
    {
        Rig rig;
        QVERIFY(QFile::remove(kiv::rootedPath(rig.path)));
        QVERIFY(QDir().mkdir(kiv::rootedPath(rig.path)));

        QTRY_COMPARE(rig.finished->count(), 1);
        QCOMPARE(rig.available->count(), 0);
        QVERIFY2(rig.logged(QtCriticalMsg, "checkReply(const HttpData&)",
                            "Unable to open file for writing \"" + rig.path + '"'),
                 qPrintable(rig.log.text()));
    }

    void waitsForTheConnectionDetails()
    {
        Rig rig(OnlineRig::Offline);
        QTRY_COMPARE(rig.state(), "WaitForConnection");

        rig.online.goOnline();
        rig.online.goOnline();

        QTRY_COMPARE(rig.available->count(), 1);
        QCOMPARE(rig.online.backend.requests().size(), 1);
    }

    void asksAgainWhenItsClientWasCleaned()
    {
        Rig rig;
        rig.online.backend.enqueue(Reply::ok(New).stalledAt(1));
        QTRY_COMPARE(rig.online.backend.requests().size(), 1);

        rig.online.services->cleanConnection(rig.application);
        rig.expire();

        QTRY_COMPARE(rig.available->count(), 1);
    }

    void givesUpWithoutOffboardServices()
    {
        Rig rig;
        rig.online.backend.enqueue(Reply::status(500));
        QTRY_COMPARE(rig.state(), "BackendError");

        rig.online.services.reset();
        for (int i = 0; i < 3; ++i) {
            rig.expire();
            settle();
        }

        QCOMPARE(rig.finished->count(), 1);
        QCOMPARE(rig.online.backend.requests().size(), 1);
    }
};

KIV_TEST_MAIN(TestDownloadCycle)
#include "tst_downloadcycle.moc"
