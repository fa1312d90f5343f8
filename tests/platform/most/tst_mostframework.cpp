/*
 * Tests the MOST framework at two levels: the data stream that turns values into payload bytes and
 * back, and the controller that turns calls into requests and messages into signals. A controller
 * registers functions by number and name; the name and the kind of message select the signal,
 * whose parameters say how the payload is read. The tests attach a controller to a simulated
 * block, put messages in and compare the signals, requests and warnings that come out.
 */
#include "platform/most/abstractmostcontroller.h"
#include "platform/most/mostbytestream.h"
#include "support/kivtest.h"
#include "support/mostpeer.h"

#include <QBitArray>

using namespace test;

class Controller : public AbstractMostController
{
    Q_OBJECT

public:
    Controller()
        : AbstractMostController(0x22, 3, false, 0, 0)
    {
        using Numbers = MostDataStreamHelper<QList<quint16>>;
        // Gives the stream the means to read the list parameter of searchSucceeded, which it knows
        // by its meta-type id.
        MostDataStream::registerStreamOperators(qRegisterMetaType<QList<quint16>>(), Numbers::Read,
                                                Numbers::Write, true);
        // The name is the stem of the signals: "Volume" leads to volumeChanged and volumeFailed,
        // "search" to searchSucceeded. The signals of the acknowledged method "open" carry the
        // sender handle in front.
        addMostProperty(0x200, "Volume");
        addMostMethod(0x300, "search");
        addMostAckMethod(0x400, "open");
    }

    using AbstractMostController::addMostProperty;
    using AbstractMostController::methodStart;
    using AbstractMostController::methodStartResult;
    using AbstractMostController::setMostProperty;
    using AbstractMostController::setNotificationEnabled;

Q_SIGNALS:
    void volumeChanged();
    void volumeChanged(quint16 level, const QString &name);
    void volumeFailed(quint8 errorCode, const QByteArray &errorInfo);
    void searchSucceeded(bool found, const QList<quint16> &ids);
    void openAccepted(SenderHandle handle);
    void openSucceeded(SenderHandle handle, quint32 id);
    void openFailed(SenderHandle handle, const QByteArray &errorInfo);
    void lateChanged(quint8 value);
};

namespace {

struct Rig
{
    sim::MostBus bus;
    // The controller is declared after bus and block and so goes first, while both still exist.
    MostPeer block{bus, {0x22, 3}};
    Controller controller;
};

/// Answers every call before the request has returned.
class PromptBlock : public sim::FunctionBlock
{
public:
    using FunctionBlock::FunctionBlock;

private:
    void handleCall(Call &call) override { succeed(call, bytes("00000009")); }
};

} // namespace

class TestMostFramework : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void writesValues()
    {
        QBitArray bits(16);
        bits.setBit(7);
        bits.setBit(8);
        MostDataStream stream;

        stream << quint8(1) << quint16(0x0203) << quint32(0x04050607) << quint64(0x08090A0B0C0D0E0F)
               << QString("Köln") << QString::fromLatin1("a\0b", 3) << bits
               << QVariant::fromValue(MostShortByteStream{"xy"});

        // Numbers are big-endian. A string begins with 02 for UTF-8 and ends with 00, so "a\0b" is
        // cut after the "a". Bits 7 and 8 of 16 give 01 80, because the last byte holds bits 0 to
        // 7. The byte stream has its length, 02, in front.
        QCOMPARE(stream.data(),
                 bytes("01 0203 04050607 08090A0B0C0D0E0F 02 'Köln' 00 02 'a' 00 0180 02 'xy'"));
    }

    void readsStrings_data()
    {
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("bytesLeft");

        // The first byte names the encoding, and the 77 behind the terminator has to stay unread.
        // Without a whole terminator, which is two bytes for UTF-16, the text comes out empty and
        // the payload is used up.
        QTest::newRow("UTF-8") << bytes("02 'Köln' 00 77") << "Köln" << 1;
        QTest::newRow("UTF-16") << bytes("00 0041 4E00 0000 77") << "A一" << 1;
        QTest::newRow("ISO 8859-15") << bytes("01 35 A4 00 77") << "5€" << 1;
        QTest::newRow("RDS") << bytes("03 'FM4' 00 77") << "FM4" << 1;
        QTest::newRow("no terminator") << bytes("02 'abc'") << "" << 0;
        QTest::newRow("half a terminator") << bytes("00 0041 00") << "" << 0;
    }

    void readsStrings()
    {
        QFETCH(QByteArray, payload);
        MostDataStream stream(payload);
        QString text = "stale";

        stream >> text;

        QTEST(text, "text");
        QTEST(stream.bytesLeft(), "bytesLeft");
        QCOMPARE(stream.status() == MostDataStream::ReadPastEnd, text.isEmpty());
    }

    void readsBitsFromTheirLastByte()
    {
        QBitArray expected(16);
        expected.fill(true, 7, 9);
        MostDataStream whole(bytes("02 01 80"));
        // The first byte counts the bytes that follow: 2 are there, 255 are not. cutBits starts
        // with eight bits, so that the test can see the failed read empty it.
        MostDataStream cut(bytes("FF 01 80"));
        QBitArray bits;
        QBitArray cutBits(8);

        whole >> bits;
        cut >> cutBits;

        QCOMPARE(bits, expected);
        QVERIFY(whole.atEnd() && whole.status() == MostDataStream::Ok);
        QVERIFY(cutBits.isEmpty() && cut.status() == MostDataStream::ReadPastEnd);
    }

    void aListLeavesOutARecordCutShort()
    {
        MostDataStream stream(bytes("01020304 050607"));
        QList<quint32> numbers;

        stream >> numbers;

        // Seven bytes hold one record of four; the three left over are consumed and dropped.
        QCOMPARE(numbers, QList<quint32>{0x01020304});
        QVERIFY(stream.atEnd());
        QCOMPARE(stream.status(), MostDataStream::CutRecordDropped);
    }

    void requestsWaitForTheBlock()
    {
        Rig rig;
        Controller &controller = rig.controller;
        rig.block.setPresent(false);
        controller.methodStart(0x400, Q_ARG(quint8, 1), Q_ARG(bool, true));
        rig.block.attach(controller);
        controller.methodStartResult(0x400, Q_ARG(QString, "T"));
        // Both calls are held back, even the one made before the controller was attached.
        QCOMPARE(rig.block.takeRequests(), QStringList());

        rig.block.setPresent(true);
        settle();
        controller.methodStartResult(0x300, Q_ARG(quint16, 5));
        controller.setMostProperty(0x300, Q_ARG(quint8, 6));
        controller.setNotificationEnabled(0xC0A, false);

        // The held calls go first, in the order they were made. The acknowledged call that wants a
        // result has its sender handle, 0001, in front of the arguments, while method 0x300 has
        // none. Function 0xC0A fills the upper 12 bits of the last two bytes, hence C0A0.
        QCOMPARE(
            rig.block.takeRequests(),
            QStringList({mostRequest(0x400, 0, "01 01"), mostRequest(0x400, 6, "0001 02 'T' 00"),
                         mostRequest(0x300, 2, "0005"), mostRequest(0x300, 2, "06"),
                         mostRequest(0x001, 0, "03 0100 C0A0")}));
    }

    void messagesBecomeSignals_data()
    {
        QTest::addColumn<int>("function");
        QTest::addColumn<int>("opType");
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<QByteArray>("signal");
        QTest::addColumn<QVariantList>("arguments");

        const QVariant handle = QVariant::fromValue(SenderHandle(0x0107));
        const auto row = [](const char *signal, int function, int opType, const char *payload,
                            const QVariantList &arguments) {
            // SIGNAL() puts a digit before the signature: the row's name leaves it out, but
            // QSignalSpy needs it.
            QTest::newRow(signal + 1)
                << function << opType << QByteArray(payload) << QByteArray(signal) << arguments;
        };
        row(SIGNAL(volumeChanged(quint16,QString)), 0x200, 0xC, "0102 02 'x' 00", {0x0102, "x"});
        row(SIGNAL(volumeFailed(quint8,QByteArray)), 0x200, 0xF, "41", {0x41, QByteArray()});
        // The byte 02 reads as true, and the list takes the rest of the payload.
        row(SIGNAL(searchSucceeded(bool,QList<quint16>)), 0x300, 0xC, "02 0001 0002",
                   {true, QVariant::fromValue(QList<quint16>{1, 2})});
        row(SIGNAL(openAccepted(SenderHandle)), 0x400, 0xA, "0107", {handle});
        row(SIGNAL(openSucceeded(SenderHandle,quint32)), 0x400, 0xD, "0107 00000009", {handle, 9});
        row(SIGNAL(openFailed(SenderHandle,QByteArray)), 0x400, 0x9, "0107 41 42",
                   {handle, QByteArray("AB")});
        // Without a comparator QVariant cannot compare two such lists by value, and QTEST would
        // fail for equal ones.
        QMetaType::registerEqualsComparator<QList<quint16>>();
    }

    void messagesBecomeSignals()
    {
        QFETCH(int, function);
        QFETCH(int, opType);
        QFETCH(QByteArray, payload);
        QFETCH(QByteArray, signal);
        Rig rig;
        rig.block.attach(rig.controller);
        QSignalSpy spy(&rig.controller, signal);

        rig.block.put(function, Most::OpType(opType), payload);

        QCOMPARE(spy.count(), 1);
        QTEST(spy.first(), "arguments");
    }

    void keepsTheWholeRecordsOfAListCutShort()
    {
        Rig rig;
        rig.block.attach(rig.controller);
        QSignalSpy search(&rig.controller, &Controller::searchSucceeded);
        const LogCapture log;

        // Six bytes: the bool, two whole numbers and one odd byte, which is dropped with a warning
        // while the signal still comes.
        rig.block.put(0x300, Most::Result, "01 0001 0002 00");

        QCOMPARE(search.count(), 1);
        QCOMPARE(search.first().at(1).value<QList<quint16>>(), (QList<quint16>{1, 2}));
        QCOMPARE(log.count(QtWarningMsg,
                           "void AbstractMostEventFilter::emitFromPayload(const QMetaMethod&, "
                           "const QByteArray&) Dropping the last record of a payload of 6 bytes, "
                           "cut short, for \"searchSucceeded(bool,QList<quint16>)\""),
                 1);
    }

    void dropsWhatItCannotUse()
    {
        Rig rig;
        MostPeer otherInstance(rig.bus, {0x22, 4});
        rig.block.attach(rig.controller);
        QSignalSpy volume(&rig.controller, SIGNAL(volumeChanged(quint16,QString)));
        QSignalSpy late(&rig.controller, &Controller::lateChanged);
        const LogCapture log;

        otherInstance.status(0x200, "0102 02 00");
        // Controller declares no searchFailed, so this error is passed over without a warning, as
        // is the status from instance 4 above.
        rig.block.put(0x300, Most::Error, "41");
        QCOMPARE(log.count(QtWarningMsg), 0);

        // The payload has five bytes, so its cuts have 0 to 4 bytes and give five warnings. Unlike
        // the records of a list, these parameters have to be complete.
        rig.block.putEveryCut(0x200, Most::Status, "0102 02 'x' 00");
        QCOMPARE(volume.count(), 0);
        QCOMPARE(log.count(QtWarningMsg, "too short"), 5);

        rig.block.status(0x777, "01");
        QVERIFY(log.contains(QtWarningMsg, "unknown function 0x777"));
        // A property may be added while the controller is attached; the same message then finds
        // its signal.
        rig.controller.addMostProperty(0x777, "late");
        rig.block.status(0x777, "01");
        QCOMPARE(late.count(), 1);
    }

    void resultsAndDisconnectionComeFromTheEventLoop()
    {
        sim::MostBus bus;
        PromptBlock block(bus, {0x22, 3});
        Controller controller;
        QStringList events;
        connect(&controller, &Controller::connected, this, [&] { events << "connected"; });
        connect(&controller, &Controller::openSucceeded, this, [&] { events << "result"; });
        connect(&controller, &Controller::disconnected, this, [&] { events << "disconnected"; });
        connect(&controller, &Controller::aboutToDisconnect, this, [&] {
            // The block answers this call before it returns, yet the result has to come from the
            // event loop, after "asked" and still before the disconnection.
            controller.methodStartResult(0x400);
            events << "asked";
        });

        MostServiceManager::instance()->add(&controller);
        // The second add() changes nothing, so "connected" comes once. The removal follows before
        // the event loop has run, and the whole sequence still has to take place.
        MostServiceManager::instance()->add(&controller);
        MostServiceManager::instance()->remove(&controller);
        QCOMPARE(events, QStringList());
        settle();
        QCOMPARE(events, QStringList({"connected", "asked", "result", "disconnected"}));

        // Whoever removes a controller waits for this signal, whether it was connected or not.
        events.clear();
        MostServiceManager::instance()->remove(&controller);
        settle();
        QCOMPARE(events, QStringList{"disconnected"});
    }

    void handlesStayValidWhenTheyWrap()
    {
        Controller controller;
        const LogCapture quiet;
        SenderHandle previous;
        // A handle has two bytes in the payload, so 70000 calls go past the wrap at 65536. A low
        // byte of 0 must not be given out, before or after it.
        for (int call = 0; call < 70000; ++call) {
            const SenderHandle handle = controller.methodStartResult(0x400);
            QVERIFY((handle.value() & 0xFF) != 0 && handle != previous);
            previous = handle;
        }
    }
};

KIV_TEST_MAIN(TestMostFramework)
#include "tst_mostframework.moc"
