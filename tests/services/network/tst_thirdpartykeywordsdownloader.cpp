/*
 * Follows the keyword download from its triggers to the stored file. The rig feeds permission and
 * connection changes to the downloader, a simulated backend answers, and the tests watch the log,
 * the recorded requests and the fileAvailable signal. A download needs both permission and a data
 * connection, and a failed one is repeated by a timer.
 */
#include "services/network/thirdpartykeywordsdownloader.h"
#include "support/onlinerig.h"
#include "support/trackerrig.h"

#include <QTimer>

using namespace test;

namespace {

constexpr char FilePath[] = "/dev/shmem/thirdpartykeywords.eco";

struct Rig
{
    // Order matters: the log comes first to catch messages from the downloader's construction, and
    // the spy follows the downloader it observes.
    const LogCapture log;
    const sim::FileTree files;
    ThirdPartyKeywordsDownloader downloader;
    QSignalSpy available{&downloader, &ThirdPartyKeywordsDownloader::fileAvailable};
    TrackerRig vehicle;
    OnlineRig online{OnlineRig::Plain};
};

} // namespace

class TestThirdPartyKeywordsDownloader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void needsThePermissionAndADataConnection()
    {
        Rig rig;
        QVERIFY(rig.log.contains(QtWarningMsg, "Download request is not possible"));
        // Permission alone must not start a download. The events are processed first, so that a
        // queued start would show in the log.
        rig.vehicle.setOnline(false);
        rig.vehicle.setThirdPartyActive(true);
        QCoreApplication::processEvents();
        QVERIFY(!rig.log.contains(QtDebugMsg, "State { WaitForConnection }"));

        rig.vehicle.setOnline(true);

        QTRY_COMPARE(rig.available.count(), 1);
        const sim::Request request = rig.online.backend.requests().constFirst();
        QCOMPARE(request.method + ' ' + request.target, "GET /main/keywords");
        QCOMPARE(request.header("Content-Length"), "0");
        QCOMPARE(request.header("Accept"), "");
        QCOMPARE(sim::readFile(FilePath), "assistant\ncomputer\n");
        QVERIFY(!rig.online.leaksPassword(rig.log));
    }

    void startsOnlyOneCycle()
    {
        Rig rig;
        rig.online.backend.enqueue(sim::Reply::status(500));
        for (int i = 0; i < 4; ++i)
            rig.downloader.updateThirdPartyPermission(true);
        QTRY_VERIFY(rig.log.contains(QtDebugMsg, "State { BackendError }"));

        // A trigger after the start neither starts a second chain nor hurries the retry.
        const QTimer *retry = rig.downloader.findChild<QTimer *>();
        rig.downloader.updateThirdPartyPermission(true);
        rig.downloader.updateCapabilities(NetworkPermissionsTracker::DataConnection);
        QVERIFY(retry->isActive());
        QCOMPARE(retry->interval(), 30000);
        QCoreApplication::processEvents();
        QCOMPARE(rig.online.backend.requests().size(), 1);
        // Calls the timer's slot directly, as QTRY_COMPARE gives up long before the 30 seconds are
        // over. The queued 500 is used up, so this second request succeeds.
        rig.downloader.timeOut();

        QTRY_COMPARE(rig.available.count(), 1);
        QCOMPARE(rig.online.backend.requests().size(), 2);
    }

    void storesAnEmptyBody()
    {
        Rig rig;
        sim::writeFile(FilePath, "old");
        rig.online.backend.enqueue(sim::Reply::ok());

        rig.vehicle.setThirdPartyActive(true);

        QTRY_COMPARE(rig.available.count(), 1);
        // Tells an emptied file from a removed one. The earlier content "old" shows that an empty
        // body still overwrites.
        QVERIFY(sim::fileExists(FilePath));
        QCOMPARE(sim::readFile(FilePath), "");
    }
};

KIV_TEST_MAIN(TestThirdPartyKeywordsDownloader)
#include "tst_thirdpartykeywordsdownloader.moc"
