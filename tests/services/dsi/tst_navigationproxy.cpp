/*
 * Runs a NavigationProxy against a simulated DSI unit and compares the requests it sends and the
 * signals it emits with expected text. A Rig holds the network, the peer that plays the unit and
 * the proxy, and notes each recorded signal as one line in events. Requests travel from the proxy
 * to the peer and are read back with takeMessages(); answers travel the other way and show up in
 * events. Payloads are written as hex text with quoted strings, so byte order, padding and
 * terminating zeros can be read in the expected values.
 */
#include "services/dsi/navigationproxy.h"
#include "support/dsipeer.h"
#include "support/kivtest.h"

#include <QThread>

using namespace test;

namespace {

LocationDescriptor piece(quint16 criterion, quint8 dataType, const QByteArray &value)
{
    LocationDescriptor descriptor{criterion, dataType, {}};
    descriptor.data.bytes = value;
    return descriptor;
}

struct Rig
{
    Rig()
    {
        // The proxy is already built when these connections are made, so "connected" can reach
        // events only if the proxy emits it after its constructor.
        record(&NavigationProxy::connected, "connected");
        record(&NavigationProxy::startSpeechInputSucceeded, "started");
        record(&NavigationProxy::startSpeechInputFailed, "start failed");
        record(&NavigationProxy::fakeStartSpeechInputSucceeded, "fake started");
        record(&NavigationProxy::fakeStartSpeechInputFailed, "fake failed");
        record(&NavigationProxy::getSpeechOrthographiesSucceeded, "orthographies");
        record(&NavigationProxy::getSpeechOrthographiesFailed, "orthographies failed");
        record(&NavigationProxy::setRecognizedSpeechInputSucceeded, "set");
        record(&NavigationProxy::setRecognizedSpeechInputFailed, "set failed");
        // Takes the start-up messages out of the peer's list, so that later comparisons see only
        // what the test itself caused.
        subscriptions = unit.takeMessages();
    }

    /// Notes each emission in events, with its arguments and with a mark if it is on another
    /// thread.
    template<typename... Arguments>
    void record(void (NavigationProxy::*signal)(Arguments...), const char *name)
    {
        // No context object is given, so the lambda runs directly on the emitting thread. With
        // one, Qt would queue the call to the object's thread and the check below could never
        // notice a wrong thread.
        QObject::connect(&proxy, signal, [this, name](Arguments... arguments) {
            QString event = QThread::currentThread() == proxy.thread() ? "" : "on another thread: ";
            ((QDebug(&event).noquote() << name) << ... << arguments);
            // QDebug puts a space after each item; trimming lets the expected text end with the
            // last argument.
            events.append(event.trimmed());
        });
    }

    // The declaration order matters: unit needs network, and the proxy comes last, so it is
    // destroyed first and events still exists if it emits until then.
    QStringList events;
    QStringList subscriptions;
    sim::DsiNetwork network;
    DsiPeer unit{network, "NavZibPresentationController"};
    NavigationProxy proxy;
};

} // namespace

class TestNavigationProxy : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void subscribesWhenConnected()
    {
        const Rig rig;

        QVERIFY(rig.proxy.isConnected());
        QCOMPARE(rig.events, QStringList{"connected"});
        // The order of the subscriptions is compared too. The first four ids carry the answers
        // that signalsAnswers() expects events for; 0x8000000F must not cause one.
        QCOMPARE(rig.subscriptions,
                 (QStringList{dsiSubscription(0x80000007), dsiSubscription(0x80000003),
                              dsiSubscription(0x80000004), dsiSubscription(0x80000002),
                              dsiSubscription(0x8000000F)}));
    }

    void sendsTheContext_data()
    {
        QTest::addColumn<NavigationContext>("context");
        QTest::addColumn<QByteArray>("payload");

        const auto row = [](const char *name, int mode, const LocationDescription &description,
                            const QByteArray &payload) {
            // The mode comes as an int and is cast, so that a row can also use a value such as 7.
            QTest::newRow(name) << NavigationContext{NavigationContext::Mode(mode), description}
                                << payload;
        };
        // Modes 0 and 1 change places on the wire, 2 stays, and an unknown mode is sent like mode
        // 0.
        row("mode 0", 0, {}, "01000000 04000000 00000000");
        row("mode 1", 1, {}, "00000000 04000000 00000000");
        row("mode 2", 2, {}, "02000000 04000000 00000000");
        row("unknown mode", 7, {}, "01000000 04000000 00000000");
        // The mode and the length are little-endian, the description itself is big-endian. Its
        // length 0x0B is 4 for the count, 2 for the criterion, 1 for the data type and 4 for ABC
        // with its zero.
        row("text", 0, {piece(0x0102, 1, "ABC")}, "01000000 0B000000 00000001 0102 01 'ABC' 00");
        row("bytes end at a zero", 0, {piece(1, 27, {}), piece(2, 21, bytes("'a' 00 'b'"))},
            "01000000 0D000000 00000002 0001 1B 00 0002 15 'a' 00");
        row("bytes begin with a zero", 1, {piece(3, 2, bytes("00 '7'"))},
            "00000000 08000000 00000001 0003 02 00");
    }

    void sendsTheContext()
    {
        QFETCH(NavigationContext, context);
        QFETCH(QByteArray, payload);
        Rig rig;

        // The two calls differ in their flag but must send the same payload, so the flag stays
        // inside the proxy.
        rig.proxy.startSpeechInput(context, false);
        rig.proxy.getSpeechInputList(context, true);

        QCOMPARE(rig.unit.takeMessages(),
                 (QStringList{dsiRequest(0, payload), dsiRequest(1, payload)}));
    }

    void sendsNamesAndEntries()
    {
        Rig rig;

        rig.proxy.getSpeechOrthographies({});
        rig.proxy.getSpeechOrthographies({"Köln", "Ulm"});
        // The last text of an entry is sent as an unsigned 64-bit number: 18446744073709551614
        // becomes FE and seven FF, while "x" is no number and becomes 0.
        rig.proxy.setRecognizedSpeechInput(
            {{{{5, "Ulm", "ö", "18446744073709551614"}, {6, "", "abc", "x"}}, -2}});

        // Strings are sent with their length including the zero, and the next number is aligned to
        // its size. Köln takes 6 bytes in UTF-8 and 2 of padding; the 64-bit number after ö starts
        // at byte 32, so 4 zero bytes precede it.
        QCOMPARE(
            rig.unit.takeMessages(),
            (QStringList{
                dsiRequest(2, "00000000"),
                dsiRequest(2, "02000000 06000000 'Köln' 00 0000 04000000 'Ulm' 00"),
                dsiRequest(3,
                           "01000000 02000000"
                           "05000000 04000000 'Ulm' 00 03000000 'ö' 00 00 00000000 FEFFFFFFFFFFFFFF"
                           "06000000 01000000 00 000000 04000000 'abc' 00 00000000 0000000000000000"
                           "FEFFFFFF")}));
    }

    void signalsAnswers_data()
    {
        QTest::addColumn<bool>("fake");
        QTest::addColumn<quint32>("id");
        QTest::addColumn<DSI::ResultType>("result");
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<QString>("event");
        QTest::addColumn<bool>("stillRunning");

        const QByteArray path = "04000000 '/ö' 00";
        const QByteArray file = path + "04000000 'bin' 00";
        const QByteArray none;
        const auto ok = DSI::RESULT_OK;
        const auto busy = DSI::RESULT_REQUEST_BUSY;

        QTest::newRow("input") << false << 0x80000007 << ok << file << "started /ö bin" << false;
        QTest::newRow("fake input") << true << 0x80000007 << ok << file << "fake started" << false;
        QTest::newRow("list") << false << 0x80000003 << ok << file << "started /ö bin" << false;
        QTest::newRow("names") << true << 0x80000004 << ok << path << "orthographies /ö" << true;
        QTest::newRow("entries") << true << 0x80000002 << ok << none << "set" << true;
        // The ids 0 to 3 are those of the requests themselves and report their failure. Only the
        // failure of an input or list request ends the running state.
        QTest::newRow("input fails") << false << 0u << busy << none << "start failed 517" << false;
        QTest::newRow("fake list fails")
            << true << 1u << busy << none << "fake failed 517" << false;
        QTest::newRow("names fail")
            << true << 2u << busy << none << "orthographies failed 517" << true;
        QTest::newRow("entries fail") << true << 3u << busy << none << "set failed 517" << true;
        // A result of OK does not help if the second string is absent: the answer counts as a
        // failure with code 515.
        QTest::newRow("cut short")
            << false << 0x80000007 << ok << path << "start failed 515" << false;
        // An invalid result is dropped without a signal, so the request keeps running.
        QTest::newRow("invalid") << false << 0x80000007 << DSI::RESULT_INVALID << file << ""
                                 << true;
        QTest::newRow("information") << false << 0x8000000F << ok << file << "" << true;
    }

    void signalsAnswers()
    {
        QFETCH(bool, fake);
        QFETCH(quint32, id);
        QFETCH(DSI::ResultType, result);
        QFETCH(QByteArray, payload);
        QFETCH(QString, event);
        QFETCH(bool, stillRunning);
        const LogCapture quiet;
        Rig rig;
        // Drops the "connected" event of the start.
        rig.events.clear();
        // The list request gets the opposite flag, so the row passes only if the flag of the
        // latest call decides between the fake and the normal signals.
        rig.proxy.getSpeechInputList({}, !fake);
        rig.proxy.startSpeechInput({}, fake);

        rig.unit.answer(rig.unit.lastMessage(), id, payload, result);

        QCOMPARE(rig.events.join(','), event);
        QCOMPARE(rig.proxy.isStartSpeechInputRunning(), stillRunning);
        // Nothing is compared afterwards; the proxy only has to survive these payloads.
        rig.unit.tellEveryCut(id, payload);
    }

    void theFlagsAreSharedWithTheFrameworksThread()
    {
        // The race-checking build reports the three flags unless they are atomic.
        const LogCapture quiet;
        Rig rig;
        for (int i = 0; i < 500; ++i) {
            rig.proxy.startSpeechInput({}, i % 2);
            rig.unit.tellAtOnce(0x80000007, "04000000 '/ö' 00  04000000 'bin' 00");
            // The last pass has i = 499, which leaves 1 when divided by 3, so the unit ends up
            // present as the check after the loop needs.
            rig.unit.setPresent(i % 3 != 0);
            (void)rig.proxy.isStartSpeechInputRunning();
            (void)rig.proxy.isConnected();
        }
        settle();

        QVERIFY(rig.proxy.isConnected());
        QVERIFY(!rig.proxy.isStartSpeechInputRunning());
    }

    void doesNotWaitForAnAbsentUnit()
    {
        const LogCapture quiet;
        Rig rig;
        rig.proxy.startSpeechInput({}, false);
        QVERIFY(rig.proxy.isStartSpeechInputRunning());

        // No answer was given, so only the loss of the unit can end the running state here.
        rig.unit.setPresent(false);
        settle();
        QVERIFY(!rig.proxy.isConnected());
        QVERIFY(!rig.proxy.isStartSpeechInputRunning());

        // A request made while the unit is absent must not set the running state, since no answer
        // would come to clear it.
        rig.proxy.getSpeechInputList({}, false);
        QVERIFY(!rig.proxy.isStartSpeechInputRunning());
    }
};

KIV_TEST_MAIN(TestNavigationProxy)
#include "tst_navigationproxy.moc"
