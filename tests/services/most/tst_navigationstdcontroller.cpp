/*
 * Exercises a NavigationStdController in two ways: against a scripted peer that puts raw payloads
 * and records requests, and at the end against a simulated navigation unit that answers by itself.
 * Tables of rows check the format of each request and answer. The other tests follow state: active
 * inputs, the country, map updates, and the window through which result lists arrive. A window
 * must first be created, and its id then becomes the function under which its rows are reported.
 * Handles count up from 1 in each fresh controller, and many expected strings rely on that.
 */
#include "services/most/navigationstdcontroller.h"
#include "simulator/most/navigationblock.h"
#include "support/kivtest.h"
#include "support/mostpeer.h"

using namespace test;

namespace {

using Navigation = NavigationStdController;
using Request = std::function<void(Navigation &)>;

// The array id that the tests hand out in answer to a creation. The controller then expects the
// rows of its window as status reports of this function.
constexpr quint16 Window = 0xF01;

// A descriptor with text, the counterpart of the bytes "criterion 01 02 'value' 00". The tests use
// criterion 1 for a country and 2 for a town.
LocationDescriptor text(quint16 criterion, const QByteArray &value)
{
    LocationDescriptor descriptor{criterion, 1, {}};
    descriptor.data.bytes = value;
    return descriptor;
}

/// A summary item, with a country if one is given.
QByteArray item(const QByteArray &kind, bool active, const QByteArray &country = {})
{
    const QByteArray town = "0002 01 02 'Ulm' 00";
    return "0001" + kind + (active ? "02" : "00") + "00 00000000"
           + (country.isEmpty() ? "00000001" + town
                                : "00000002" + town + "0001 01 02 '" + country + "' 00");
}

// One entry of the report on map versions. The tests vary the record id, of which FFFF means an
// empty entry, the kind, and the update state, of which 01 means that an update is running.
QByteArray versionEntry(const char *recordId, const char *kind, const char *updateState)
{
    return QByteArray(recordId) + "0000 00 00000000" + kind + "00" + updateState
           + "00 0200 0200 0200 0200";
}

// The request for a new window. Just the handle varies, so it tells which attempt a request
// belongs to.
QString creation(const QByteArray &handle)
{
    return mostRequest(0x90, Most::StartResultAck, handle + "0CE5 0000 0A");
}

struct Rig
{
    Rig()
    {
        block.attach(navigation);
        // Drops the subscriptions sent on attaching, so a test sees only the requests it causes
        // itself.
        block.takeRequests();
    }

    // The answer repeats handle 1, so this must come before any other request that takes a handle.
    // Otherwise the answer would match no pending creation and the window would stay closed.
    void openWindow()
    {
        navigation.initializeArrayWindow();
        block.put(0x90, Most::ResultAck, "0001 0F01");
        block.takeRequests();
    }

    // Reports a part of the result list: the size of the whole list, the position of the first
    // row, and the rows themselves. Size and position are four hex digits each. They need not
    // agree with the number of rows, which the tests use to reach the edge cases.
    void showRows(const QByteArray &size, const QByteArray &position, int rows)
    {
        const QByteArray row = "0001 0002 03 0004 0005 00000000";
        block.status(Window, "0000 00" + size + position + row.repeated(rows));
    }

    // The subscriptions sent on the return stay in the record of the peer, so a test that does not
    // check them has to take them first.
    void reconnect()
    {
        block.setPresent(false);
        settle();
        block.setPresent(true);
    }

    sim::MostBus bus;
    MostPeer block{bus, {0x52, 0}};
    Navigation navigation;
    // Declared after the controller, since members are initialized in order and the spy connects
    // to it at once.
    QSignalSpy published{&navigation, &Navigation::inputResultListChanged};
};

void addRequest(const char *name, const Request &request, quint16 functionId, Most::OpType opType,
                const QByteArray &payload)
{
    QTest::newRow(name) << request << mostRequest(functionId, opType, payload);
}

// The row is named after the signal without its parameters, while the full signature goes into the
// data for the spy.
void addAnswer(const QByteArray &signal, quint16 functionId, Most::OpType opType,
               const QByteArray &payload, const QVariantList &arguments)
{
    QTest::newRow(signal.left(signal.indexOf('(')))
        << signal << functionId << int(opType) << payload << arguments;
}

} // namespace

// The macro specializes a template of Qt, so it has to stand outside the unnamed namespace.
// Without it a Request could not be a column of test data.
Q_DECLARE_METATYPE(Request)

class TestNavigationStdController : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // QVariant compares values of these types only with a registered comparator. Without one,
        // equal arguments held in separate copies would not match. Qt Test runs this function
        // before all the tests.
        QMetaType::registerEqualsComparator<SenderHandle>();
        QMetaType::registerEqualsComparator<QList<quint32>>();
        QMetaType::registerEqualsComparator<LocationDescription>();
    }

    void subscribesAtEveryConnection()
    {
        Rig rig;
        rig.reconnect();
        QCOMPARE(rig.block.takeRequests(),
                 (QStringList{mostSubscription(0xCEC), mostSubscription(0x23C)}));

        const LogCapture log;
        rig.block.status(0x23C, "07");
        // A single line for a single report shows that reconnecting did not leave a second handler
        // behind.
        QCOMPARE(log.count(QtDebugMsg, "\"Map ready\""), 1);
    }

    void sendsRequests_data()
    {
        QTest::addColumn<Request>("request");
        QTest::addColumn<QString>("expected");

        const LocationDescription place{text(2, "Ulm")};
        // The description as sent: a count of one, then criterion 2 with the text. Every row runs
        // on a fresh controller, so requests with an acknowledgement start with handle 0001. The
        // sds requests and the language request carry no handle.
        const QByteArray spelled = "00000001 0002 01 02 'Ulm' 00";
        const auto ack = Most::StartResultAck;
        const auto plain = Most::StartResult;

        // clang-format off
        addRequest("create input", [=](auto &n) { n.liCreateLocationInput(0x0203, place); },
                   0xCE3, ack, "0001 0203" + spelled);
        addRequest("start input", [](auto &n) { n.liStartLocationInput(0x0203); },
                   0xCEE, ack, "0001 0203");
        addRequest("new input", [](auto &n) { n.liNewLocationInput(); },
                   0xC00, ack, "0001");
        addRequest("kill input", [](auto &n) { n.liKillLocationInput(0x0203); },
                   0xC01, ack, "0001 0203");
        addRequest("set description", [=](auto &n) { n.liLocationDescriptionSet(0x0203, place); },
                   0xCE4, ack, "0001 0203" + spelled);
        // An empty list is still sent with its count, four zero bytes.
        addRequest("selection criteria", [](auto &n) { n.liSelectionCriteria({}); },
                   0x251, ack, "0001 00000000");
        addRequest("position", [](auto &n) { n.posPositionDescription(); },
                   0x444, ack, "0001");
        addRequest("list info", [=](auto &n) { n.sdsGetListInfo(place, "a", "b"); },
                   0xD00, plain, spelled + "02'a'00 02'b'00");
        addRequest("prepare list", [=](auto &n) { n.sdsPrepareList(place, "a"); },
                   0xD01, plain, spelled + "02'a'00");
        addRequest("translate list", [](auto &n) { n.sdsTranslateList("a", "b", "c", "d"); },
                   0xD03, plain, "02'a'00 02'b'00 02'c'00 02'd'00");
        addRequest("release list", [](auto &n) { n.sdsReleaseList("a"); },
                   0xD02, plain, "02'a'00");
        // clang-format on

        const std::pair<int, const char *> languages[] = {
            {1, "'de' 0000"},  {2, "'en' 1C52"},  {3, "'en' 5661"},  {11, "'ch' 0002"},
            {25, "'ch' 0002"}, {26, "'ch' 0002"}, {13, "'ja' 0000"},
        };
        for (const auto &row : languages) {
            // The row is captured by value, as the request runs long after this loop has ended.
            const Request request = [row](auto &n) { n.databaseLanguage(Language(row.first)); };
            addRequest("language " + QByteArray::number(row.first), request, 0x433, Most::SetGet,
                       row.second);
        }
    }

    void sendsRequests()
    {
        QFETCH(Request, request);
        QFETCH(QString, expected);
        Rig rig;

        request(rig.navigation);

        QCOMPARE(rig.block.takeRequests(), QStringList{expected});
    }

    void refusesOtherLanguages()
    {
        Rig rig;
        const LogCapture log;

        rig.navigation.databaseLanguage(Language::Korean);

        // An unsupported language is refused with a warning before anything reaches the bus.
        QVERIFY(log.contains(QtWarningMsg, "This language is not supported"));
        QCOMPARE(rig.block.takeRequests(), QStringList());
    }

    void decodesAnswers_data()
    {
        QTest::addColumn<QByteArray>("signal");
        QTest::addColumn<quint16>("functionId");
        QTest::addColumn<int>("opType");
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<QVariantList>("arguments");

        // No request with this handle was ever sent: these signals pass on the handle as received,
        // without looking for a matching call.
        const QVariant handle = QVariant::fromValue(SenderHandle(7));
        const QByteArray info = "x";
        const auto ack = Most::ResultAck;

        addAnswer("liCreateLocationInputSucceeded(SenderHandle,quint16)", 0xCE3, ack, "0007 0102",
                  {handle, 258});
        addAnswer("liNewLocationInputSucceeded(SenderHandle,quint16)", 0xC00, ack, "0007 0102",
                  {handle, 258});
        addAnswer("liKillLocationInputSucceeded(SenderHandle,quint16)", 0xC01, ack, "0007 0102",
                  {handle, 258});
        addAnswer("liStartLocationInputSucceeded(SenderHandle)", 0xCEE, ack, "0007", {handle});
        addAnswer("liLocationDescriptionSetSucceeded(SenderHandle)", 0xCE4, ack, "0007", {handle});
        // The count arrives as an argument of its own, next to the list read after it: 2 and {5,
        // 6}.
        addAnswer("liSelectionCriteriaSucceeded(SenderHandle,quint32,QList<quint32>)", 0x251, ack,
                  "0007 00000002 00000005 00000006",
                  {handle, 2, QVariant::fromValue(QList<quint32>{5, 6})});
        // This failure has no error code. All that follows the handle is taken as information,
        // whereas the failures below split 06 from 'x'.
        addAnswer("liSelectionCriteriaFailed(SenderHandle,QByteArray)", 0x251, Most::ErrorAck,
                  "0007 'x'", {handle, info});
        addAnswer("posPositionDescriptionSucceeded(SenderHandle,LocationDescription)", 0x444, ack,
                  "0007 00000001 0002 01 02 'Ulm' 00",
                  {handle, QVariant::fromValue(LocationDescription{text(2, "Ulm")})});
        addAnswer("sdsGetListInfoSucceeded(QString)", 0xD00, Most::Result, "02'a'00", {"a"});
        addAnswer("sdsPrepareListSucceeded(QString)", 0xD01, Most::Result, "02'a'00", {"a"});
        addAnswer("sdsTranslateListSucceeded(QString)", 0xD03, Most::Result, "02'a'00", {"a"});
        addAnswer("sdsReleaseListSucceeded()", 0xD02, Most::Result, "", {});
        addAnswer("databaseLanguageSucceeded(quint8,quint8,quint16,quint8)", 0x433, Most::Result,
                  "01 02 0003 04", {1, 2, 3, 4});

        using Functions = std::initializer_list<std::pair<QByteArray, quint16>>;
        for (const auto &[name, id] : Functions{{"liCreateLocationInput", 0xCE3},
                                                {"liNewLocationInput", 0xC00},
                                                {"liKillLocationInput", 0xC01},
                                                {"liStartLocationInput", 0xCEE},
                                                {"liLocationDescriptionSet", 0xCE4},
                                                {"posPositionDescription", 0x444},
                                                {"createArrayWindow", 0x90},
                                                {"destroyArrayWindow", 0x91}}) {
            addAnswer(name + "Failed(SenderHandle,quint8,QByteArray)", id, Most::ErrorAck,
                      "0007 06 'x'", {handle, 6, info});
        }
        // These functions are called without a handle, so their errors start directly with the
        // code.
        for (const auto &[name, id] : Functions{{"sdsGetListInfo", 0xD00},
                                                {"sdsPrepareList", 0xD01},
                                                {"sdsTranslateList", 0xD03},
                                                {"sdsReleaseList", 0xD02},
                                                {"databaseLanguage", 0x433},
                                                {"locationInputSummary", 0xCEC}}) {
            addAnswer(name + "Failed(quint8,QByteArray)", id, Most::Error, "06 'x'", {6, info});
        }
    }

    void decodesAnswers()
    {
        QFETCH(QByteArray, signal);
        QFETCH(quint16, functionId);
        QFETCH(int, opType);
        QFETCH(QByteArray, payload);
        QFETCH(QVariantList, arguments);
        Rig rig;
        // QSignalSpy expects the signature with the code that SIGNAL() puts before it. The
        // signature comes from the data, so the code is added by hand.
        const QSignalSpy answers(&rig.navigation, QByteArray::number(QSIGNAL_CODE) + signal);

        rig.block.put(functionId, Most::OpType(opType), payload);

        QCOMPARE(answers.count(), 1);
        QCOMPARE(answers.first(), arguments);
        // Comes after the comparisons, because a cut payload may raise further signals. Here the
        // controller just has to get through the cuts.
        rig.block.putEveryCut(functionId, Most::OpType(opType), payload);
    }

    void announcesTheHmiInputOnce()
    {
        Rig rig;
        const QSignalSpy activations(&rig.navigation, &Navigation::hmiLocationInputActivated);

        rig.block.status(0xCEC, "0000" + item("000A", true));
        // The input was active already, so a changed description does not announce it again.
        rig.block.status(0xCEC, "0000" + item("000A", true, "Italia"));
        QCOMPARE(activations.count(), 1);

        // Input 000A is now inactive and 0003 active, so the question about any input is answered
        // differently from the one about 000A. Having been inactive, 000A is announced again by
        // the next report.
        rig.block.status(0xCEC, "0002" + item("000A", false) + item("0003", true));
        QVERIFY(!rig.navigation.isActiveLocationInput(Navigation::HmiLocationInput));
        QVERIFY(rig.navigation.isActiveLocationInput(Navigation::AnyLocationInput));
        QCOMPARE(rig.navigation.locationInputSummary().size(), 2);

        rig.block.status(0xCEC, "0000" + item("000A", true));
        QCOMPARE(activations.count(), 2);
    }

    void followsTheCountryOfActiveInputs()
    {
        Rig rig;
        const QSignalSpy changes(&rig.navigation, &Navigation::countryChanged);

        // The inactive input does not count, although its country comes first. Of the active ones,
        // 0002 has no country, so the country is taken from 0003, while the active description is
        // that of 0002.
        rig.block.status(0xCEC, "0000" + item("0001", false, "France") + item("0002", true)
                                    + item("0003", true, "Österreich"));
        QCOMPARE(rig.navigation.country(), "Österreich");
        QCOMPARE(rig.navigation.activeLocationDescription(), LocationDescription{text(2, "Ulm")});

        // The country stays the same although an input has gone, so there is no second signal.
        rig.block.status(0xCEC, "0000" + item("0003", true, "Österreich"));
        QCOMPARE(changes.count(), 1);

        rig.block.status(0xCEC, "0000" + item("0003", false, "Österreich"));
        // Losing the last active input is a change too: the country becomes empty, and so does the
        // active description.
        QCOMPARE(changes.count(), 2);
        QCOMPARE(rig.navigation.country(), QString());
        QCOMPARE(rig.navigation.activeLocationDescription(), LocationDescription());
        QVERIFY(!rig.navigation.isActiveLocationInput(Navigation::AnyLocationInput));
    }

    void opensAndClosesItsWindow()
    {
        Rig rig;
        // Without a window there is nothing to destroy, and no handle is used up. Of the two calls
        // that follow, the second finds a creation pending, so one request with handle 1 goes out.
        rig.navigation.destroyArrayWindow();
        rig.navigation.initializeArrayWindow();
        rig.navigation.initializeArrayWindow();
        QCOMPARE(rig.block.takeRequests(), QStringList{creation("0001")});

        const LogCapture log;
        // An answer to a handle that is not pending is logged and its id 0F02 is dropped. The
        // request to destroy further down proves it, as it names 0F01.
        rig.block.put(0x90, Most::ResultAck, "0009 0F02");
        rig.block.put(0x90, Most::ResultAck, "0001 0F01");
        rig.block.put(0x91, Most::ResultAck, "0008");
        QVERIFY(log.contains(QtWarningMsg,
                             "Unknown SenderHandle received: SenderHandle(9) , arrayId = 3842"));
        QVERIFY(log.contains(QtWarningMsg,
                             "Unknown SenderHandle received: SenderHandle(8) , arrayId = 0"));

        rig.navigation.destroyArrayWindow();
        rig.block.put(0x91, Most::ResultAck, "0002");
        // The window is already gone, so this sends nothing and the list below holds one request.
        rig.navigation.destroyArrayWindow();
        QCOMPARE(rig.block.takeRequests(),
                 QStringList{mostRequest(0x91, Most::StartResultAck, "0002 0F01")});
        // Two warnings for the two unknown handles; the answers to 1 and 2 were recognized.
        QCOMPARE(log.count(QtWarningMsg), 2);
    }

    // Taken, the window's rows would arrive in place of the summary.
    void refusesAnArrayIdThatNamesAFunction()
    {
        Rig rig;
        const QSignalSpy rows(&rig.navigation, &Navigation::locationInputResultListChanged);
        rig.navigation.initializeArrayWindow();
        const LogCapture log;

        // 0CEC is the function of the input summary, so rows under this id could not be told from
        // a summary. The summary that follows must still be decoded as one.
        rig.block.put(0x90, Most::ResultAck, "0001 0CEC");
        rig.block.status(0xCEC, "0000" + item("0003", true, "Italia"));
        QCOMPARE(rig.navigation.country(), "Italia");
        QCOMPARE(log.count(QtWarningMsg,
                           "void NavigationStdController::updateArrayWindowId(const SenderHandle&, "
                           "quint16) Refusing the array id 0xcec that names another function"),
                 1);

        rig.block.takeRequests();
        // The refused id did not count as a window, so no request to destroy appears below. The
        // refusal also ended the pending creation, which lets the next one go out with handle 2.
        rig.navigation.destroyArrayWindow();
        rig.navigation.initializeArrayWindow();
        rig.block.put(0x90, Most::ResultAck, "0002 0F01");
        rig.showRows("0001", "0000", 1);
        QCOMPARE(
            rig.block.takeRequests(),
            QStringList({creation("0002"), mostRequest(0x92, Most::Start, "0F01 03 000A 0000")}));
        QCOMPARE(rows.count(), 1);
    }

    void createsAgainWhenNoWindowWillCome()
    {
        Rig rig;
        rig.navigation.initializeArrayWindow();
        // An error ends the wait for handle 1, so the next call sends a new creation instead of
        // keeping silent.
        rig.block.put(0x90, Most::ErrorAck, "0001 06");
        rig.navigation.initializeArrayWindow();
        QCOMPARE(rig.block.takeRequests(), (QStringList{creation("0001"), creation("0002")}));

        // The creation with handle 2 is still pending when the connection breaks and is forgotten
        // with it. The count of handles goes on, so the next is 3.
        rig.reconnect();
        rig.block.takeRequests();
        rig.navigation.initializeArrayWindow();
        QCOMPARE(rig.block.takeRequests(), QStringList{creation("0003")});
    }

    // A list is complete once more rows have come in than its stated size, since an end record
    // follows the real rows. The first complete list after a window request only primes the
    // controller; later ones are published.
    void publishesOnlyOncePrimed()
    {
        Rig rig;
        rig.openWindow();
        // Asks for the rows from position 000A on, ten further than the first window.
        const QStringList move{mostRequest(0x92, Most::Start, "0F01 03 000A 0000")};

        // Ten rows of a list of 15 are not enough, so the window is moved on.
        rig.showRows("000F", "0000", 10);
        QCOMPARE(rig.block.takeRequests(), move);
        // 20 rows exceed the size of 15, so the list is complete, but it is the first one and only
        // primes.
        rig.showRows("000F", "000A", 10);
        QCOMPARE(rig.published.count(), 0);
        rig.showRows("000F", "000A", 3);
        QCOMPARE(rig.published.count(), 1);
        // Rows are appended as they come, without regard to repeated positions: 10 + 10 + 3 = 23.
        QCOMPARE(rig.navigation.locationInputResultList().size(), 23);
        QCOMPARE(rig.block.takeRequests(), QStringList());

        // Just as many rows as the list has are not yet its end.
        rig.showRows("000A", "0000", 10);
        // Rows from position 0 begin a new list, and the published one is emptied at once. The
        // eleventh row then exceeds the size of 10 and completes it.
        QCOMPARE(rig.navigation.locationInputResultList().size(), 0);
        QCOMPARE(rig.block.takeRequests(), move);
        rig.showRows("000A", "000A", 1);
        QCOMPARE(rig.published.count(), 2);
    }

    void everyWindowRequestUndoesThePriming()
    {
        Rig rig;
        rig.openWindow();
        // One row exceeds a size of 0, so each such report is a complete list. This one primes the
        // controller.
        rig.showRows("0000", "0000", 1);

        rig.navigation.destroyArrayWindow();
        // The request to destroy undid the priming, so this list primes again instead of being
        // published. The creation that follows has the same effect on the next one.
        rig.showRows("0000", "0000", 1);
        rig.navigation.initializeArrayWindow();
        rig.showRows("0000", "0000", 1);
        QCOMPARE(rig.published.count(), 0);

        rig.navigation.initializeArrayWindow(); // Not sent, as the last one is pending.
        // A call that sends nothing leaves the priming alone, so this list is the first to be
        // published.
        rig.showRows("0000", "0000", 1);
        QCOMPARE(rig.published.count(), 1);
    }

    void signalsChangesOfState()
    {
        Rig rig;
        const QSignalSpy states(&rig.navigation, &Navigation::stateChanged);
        const QSignalSpy statuses(&rig.navigation, &Navigation::databaseStatusUpdated);
        const LogCapture log;

        // 00 is the state the controller starts with and the second 07 repeats the first, so two
        // signals remain: 7 and 200.
        for (const char *state : {"00", "07", "07", "C8"})
            rig.block.status(0x23C, state);
        // A change in either of the two bytes is enough for a signal, while an exact repeat raises
        // none.
        for (const char *status : {"01 02", "01 02", "01 03", "04 03"})
            rig.block.status(0xC31, status);

        QCOMPARE(states, (QList<QVariantList>{{7}, {200}}));
        QCOMPARE(statuses, (QList<QVariantList>{{1, 2}, {1, 3}, {4, 3}}));
        QCOMPARE(rig.navigation.state(), 200);
        QCOMPARE(rig.navigation.databaseStatus(), 4);
        QCOMPARE(rig.navigation.databaseSource(), 3);
        // A state without a text of its own is logged as its number.
        QVERIFY(log.contains(QtDebugMsg, "\"200\""));
    }

    void followsMapUpdates_data()
    {
        QTest::addColumn<QByteArrayList>("reports");
        QTest::addColumn<QString>("expected");

        const QByteArray idle = versionEntry("0001", "00", "00");
        const QByteArray updating = versionEntry("0002", "00", "01");
        const auto row = [](const char *name, const QByteArrayList &reports, const char *expected) {
            QTest::newRow(name) << reports << expected;
        };

        // An idle entry ends an update only if one is running, so nothing is announced here.
        row("nothing to finish", {"", idle}, "");
        row("empty entry starts nothing", {versionEntry("FFFF", "00", "01")}, "");
        row("kind 4 starts nothing", {versionEntry("0001", "04", "01")}, "");
        // At rest, one updating entry is enough to start, even if an idle one comes before it.
        row("start wins at rest", {idle + updating}, "start ");
        // Neither an empty report nor the update state 02 ends a running update; it takes 00.
        row("still running", {updating, updating, "", versionEntry("0001", "00", "02")}, "start ");
        row("empty entry ends nothing", {updating, versionEntry("FFFF", "00", "00")}, "start ");
        // Kind 4 cannot start an update, as shown above, but its idle entry does end one.
        row("kind 4 ends", {updating, versionEntry("0001", "04", "00")}, "start end ");
        // While an update runs, one idle entry ends it although another entry is still updating.
        // The next report finds the controller at rest and starts anew.
        row("end wins while running", {updating, updating + idle, updating}, "start end start ");
    }

    void followsMapUpdates()
    {
        QFETCH(QByteArrayList, reports);
        QFETCH(QString, expected);
        QString events;
        Rig rig;
        connect(&rig.navigation, &Navigation::mapDatabaseUpdateStarted, this,
                [&] { events += "start "; });
        connect(&rig.navigation, &Navigation::mapDatabaseUpdateFinished, this,
                [&] { events += "end "; });

        for (const QByteArray &report : qAsConst(reports))
            rig.block.status(0xC85, "0000 00" + report);

        QCOMPARE(events, expected);
    }

    void survivesCutPayloads()
    {
        Rig rig;
        rig.openWindow();
        // Descriptors with differently shaped data, among them text, plain numbers and nested
        // lists, so that cuts fall inside several formats.
        const QByteArray description =
            "00000005 0001 01 02'a'00  0002 15 0002 0102"
            "0003 12 0102030405060708  0004 38 00000001 02'a'00"
            "0005 21 00 00000001 0006 25 01 00000002 00000003 02'a'00 04";

        rig.block.putEveryCut(0xCEC, Most::Status,
                              "0000 0001 000A 01 00 00000001 00000005" + description);
        // Rows are decoded only under the id of an open window, which is why the test opens one
        // first.
        rig.block.putEveryCut(Window, Most::Status,
                              "0000 00 0001 0000 0001 0002 03 0004 0005" + description);
        rig.block.putEveryCut(0xC85, Most::Status, "0000 00" + versionEntry("0001", "00", "01"));
        rig.block.putEveryCut(0xC31, Most::Status, "01 02");
        rig.block.putEveryCut(0x90, Most::ResultAck, "0001 0F01");

        // After all the cuts a whole summary must still be read correctly.
        rig.block.status(0xCEC, "0000" + item("0001", true, "Italia"));
        QCOMPARE(rig.navigation.country(), "Italia");
    }

    // Walks through a whole entry of a destination, with the simulated unit answering every
    // request. settle() is needed before each group of checks, since the answers arrive only as
    // the bus is worked off.
    void entersADestination()
    {
        sim::MostBus bus;
        sim::NavigationBlock unit(bus);
        QStringList towns{"Ulm"};
        for (int i = 1; i <= 20; ++i)
            towns.append(QString("Bad %1").arg(i));
        unit.setTowns(towns);

        Navigation navigation;
        const QSignalSpy created(&navigation, &Navigation::liCreateLocationInputSucceeded);
        const QSignalSpy published(&navigation, &Navigation::inputResultListChanged);
        // The spies are in place before the controller is added to the manager, so no early signal
        // is missed.
        MostServiceManager::instance()->add(&navigation);

        const SenderHandle call = navigation.liCreateLocationInput(5, {text(1, "Deutschland")});
        navigation.liStartLocationInput(5);
        navigation.initializeArrayWindow();
        settle();
        // The signal repeats the handle that the call returned, which is how a caller matches an
        // answer to its request.
        QCOMPARE(created, (QList<QVariantList>{{QVariant::fromValue(call), 5}}));
        QCOMPARE(navigation.country(), "Deutschland");
        // The first complete list has arrived by now, but it only primed the controller.
        QCOMPARE(published.count(), 0);

        navigation.liLocationDescriptionSet(5, {text(1, "Deutschland"), text(2, "Bad")});
        settle();
        QCOMPARE(published.count(), 1);
        const LocationInputResultList results = navigation.locationInputResultList();
        // 20 of the 21 towns match "Bad"; the end record makes up the 21. It is kept in the
        // published list with the id 0xFFFF, so a user of the list has to expect it.
        QCOMPARE(results.size(), 21);
        QCOMPARE(results[19].locationDescription, LocationDescription{text(2, "Bad 20")});
        QCOMPARE(results[20].id, 0xFFFF);

        // The description of a result can be sent back as it is to choose that result. The input
        // is killed only afterwards, as the choice goes through it.
        navigation.liLocationDescriptionSet(5, results[19].locationDescription);
        navigation.liKillLocationInput(5);
        settle();
        QCOMPARE(unit.enteredTown(), "Bad 20");
        QVERIFY(!navigation.isActiveLocationInput(Navigation::AnyLocationInput));
    }
};

KIV_TEST_MAIN(TestNavigationStdController)
#include "tst_navigationstdcontroller.moc"
