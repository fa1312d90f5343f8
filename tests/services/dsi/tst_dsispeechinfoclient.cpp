/*
 * Tests the client of the DMMZibSpeechInfo interface against a simulated server. Messages are
 * spelled as hex digits with quoted text, little-endian, and the tests look at what the client
 * sends, signals, logs and keeps. Each test builds its own Rig, whose constructor attaches the
 * client to the peer, so the client's first messages are already waiting when a test begins.
 */
#include "services/dsi/dsispeechinfoclient.h"
#include "support/dsipeer.h"
#include "support/kivtest.h"

#include <QThread>

using namespace test;

namespace {

using DeviceInfo = DsiSpeechInfoClient::DeviceInfo;

// DeviceInfos follows as 0x80000002, which the log prints in decimal as 2147483650.
enum Response : quint32 { FileWritten = 0x80000001, DeviceInfos };

// The order of the members matters: the peer needs the network and the spy needs the client. The
// constructor's body attaches the client after all of them exist, so the spy misses no signal.
struct Rig
{
    Rig() { peer.attach(client); }

    sim::DsiNetwork network;
    DsiPeer peer{network, "DMMZibSpeechInfo"};
    DsiSpeechInfoClient client;
    QSignalSpy changes{&client, &DsiSpeechInfoClient::deviceInfoChanged};
};

} // namespace

class TestDsiSpeechInfoClient : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void subscribesOnEachConnectionAndKeepsItsList()
    {
        Rig rig;
        const QStringList greeting = {dsiSubscription(DeviceInfos), dsiSubscription(FileWritten),
                                      dsiRequest(1)};
        QCOMPARE(rig.peer.takeMessages(), greeting);
        const DsiInterface interface = rig.peer.lastMessage().interface;
        QCOMPARE(interface.role, "SpeechInfo");
        QCOMPARE(std::pair(interface.majorVersion, interface.minorVersion), std::pair(6, 0));
        rig.peer.tell(DeviceInfos, "01000000  04000000 'abc' 00  01000000 0C000000 07000000");

        rig.peer.setPresent(false);
        settle();
        // Without a server no request can go out, and the caller learns this from -1.
        QCOMPARE(rig.client.requestProvideFile("abc", "f"), -1);
        rig.peer.setPresent(true);

        // A returning server knows nothing of the earlier subscriptions, so the whole greeting is
        // due again, while the device list from before the break is still served.
        QCOMPARE(rig.peer.takeMessages(), greeting);
        // A uuid has to match in full: "ab" is just the start of "abc" and gives a default
        // DeviceInfo.
        QCOMPARE(rig.client.deviceInfo("ab"), DeviceInfo());
        QCOMPARE(printed(rig.client.deviceInfo("abc")).trimmed(),
                 "DsiSpeechInfoClient::DeviceInfo { uniqueId: \"abc\", status: 1, "
                 "mostInstanceId: 12, type: 7 }");
    }

    void sendsRequests()
    {
        Rig rig;
        rig.peer.takeMessages();

        // The name ends at its first zero byte: of 'f' 00 'g' the request carries 'f' 00 with
        // length 2. The two zero bytes after 'a' 00 fill that string up to a multiple of four.
        rig.client.requestProvideFile(DeviceInfo{"a"}, bytes("'f' 00 'g'"));
        rig.client.setNotification(FileWritten, false);

        QCOMPARE(rig.peer.takeMessages(),
                 QStringList({dsiRequest(0, "02000000 'a' 00 0000  02000000 'f' 00"),
                              dsiMessage(257, FileWritten, "00000000")}));
    }

    void signalsAListThatIsNews()
    {
        Rig rig;
        // Sends the same list twice and counts the signals. A result of 1 means that the
        // repetition was no news, 2 that it was signalled again.
        const auto signalsFor = [&rig](const QByteArray &list) {
            rig.changes.clear();
            for (int i = 0; i < 2; ++i)
                rig.peer.tell(DeviceInfos, list);
            return rig.changes.count();
        };
        const QByteArray abc = "04000000 'abc' 00";
        const QByteArray def = "04000000 'def' 00";

        QCOMPARE(signalsFor("01000000" + abc + "01000000 0C000000 00000000"), 1);
        QCOMPARE(signalsFor("01000000" + abc + "01000000 0C000000 01000000"), 1);
        // Status 3 is signalled even when the list equals the one before. One such device among
        // several is enough, as the last list below shows.
        QCOMPARE(signalsFor("01000000" + abc + "03000000 0C000000 01000000"), 2);
        QCOMPARE(signalsFor("01000000" + abc + "04000000 0C000000 01000000"), 1);
        QCOMPARE(signalsFor("02000000" + abc + "01000000 0C000000 01000000" + def
                            + "02000000 0D000000 00000000"),
                 1);
        QCOMPARE(signalsFor("02000000" + abc + "01000000 0C000000 01000000" + def
                            + "03000000 0D000000 00000000"),
                 2);
        rig.peer.tell(DeviceInfos, "00000000");
        // The spy still holds the two signals of the last list, so the empty list adds the third.
        QCOMPARE(rig.changes.count(), 3);
        QVERIFY(rig.client.devices().isEmpty());
    }

    void theListCanBeReadWhileItArrives()
    {
        // The race-checking build reports a list that is read and replaced without its lock.
        Rig rig;
        // The type starts at 1 because a default DeviceInfo has type 0, which would otherwise pass
        // for an arrived list.
        for (int type = 1; type <= 100; ++type) {
            rig.peer.tellAtOnce(
                DeviceInfos, "01000000  04000000 'abc' 00  01000000 0C000000"
                                 + QByteArray::number(type, 16).rightJustified(2, '0') + "000000");
            QVERIFY2(spinUntil([&] {
                         return rig.client.devices().value(0).type == type
                                && rig.client.deviceInfo("abc").type == type;
                     }),
                     qPrintable(QString("the device of type %1").arg(type)));
        }
    }

    void reportsFilesOnItsOwnThread()
    {
        Rig rig;
        const QSignalSpy files(&rig.client, &DsiSpeechInfoClient::fileProvided);
        QThread *thread = nullptr;
        // Connected without a context object, the lambda runs on whichever thread emits the
        // signal, and that is the thread to check.
        connect(&rig.client, &DsiSpeechInfoClient::fileProvided,
                [&thread] { thread = QThread::currentThread(); });

        rig.peer.tell(FileWritten, "04000000 'abc' 00  02000000 'f' 00 0000  02000000 05000000");

        const QVariant status = QVariant::fromValue(DsiSpeechInfoClient::FileStatus(2));
        QCOMPARE(files.value(0), QVariantList({QByteArray("abc"), QByteArray("f"), status, 5u}));
        QCOMPARE(thread, rig.client.thread());
    }

    void onlyLogsWhatItCannotUse()
    {
        Rig rig;
        const LogCapture log;

        // This payload would change the list if it were accepted; the result code alone rules it
        // out.
        rig.peer.tell(DeviceInfos, "01000000 00000000 01000000", DSI::RESULT_INVALID);
        rig.peer.tell(0x80000000);
        rig.peer.tell(0x80000003);

        QVERIFY(log.contains(QtWarningMsg, "Invalid response: 2147483650"));
        QVERIFY(log.contains(QtWarningMsg, "UPD_ID_responseProvideFile"));
        QVERIFY(log.contains(QtWarningMsg, "Unhandled response: 2147483651"));
        QCOMPARE(rig.changes.count(), 0);
    }

    void readsNoMoreThanAMessageHolds()
    {
        Rig rig;
        const QByteArray device = "04000000 'abc' 00  01000000 0C000000 07000000";
        rig.peer.tellEveryCut(FileWritten, "04000000 'abc' 00  00000000  02000000 05000000");
        rig.peer.tellEveryCut(DeviceInfos, "01000000" + device);
        // The payload says type 7 but 0 is kept: the last message ended before the type was whole,
        // and a missing field reads as 0.
        QCOMPARE(rig.client.devices(), QList<DeviceInfo>({{"abc", 1, 12, 0}}));

        // As a little-endian number these are 0x7FFFFFFF and 0xFFFFFFFF, the largest signed value
        // and, if read as signed, -1.
        for (const QByteArray huge : {"FFFFFF7F", "FFFFFFFF"}) {
            rig.peer.tell(DeviceInfos, huge + device);
            QVERIFY(rig.client.devices().size() <= 1);
            rig.peer.tell(DeviceInfos, "02000000" + huge + device);
            // The count promises two devices, but the list ends at the first one whose uuid cannot
            // be read, and that one stays at its defaults.
            QCOMPARE(rig.client.devices(), QList<DeviceInfo>{DeviceInfo()});
        }
    }
};

KIV_TEST_MAIN(TestDsiSpeechInfoClient)
#include "tst_dsispeechinfoclient.moc"
