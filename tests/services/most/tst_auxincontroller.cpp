/*
 * Looks up the text of an item by its id while the tests play the bus block: they feed in answers
 * spelled in hex and compare the requests that come back. A lookup opens a session, queries it,
 * waits for a state saying that the results are ready, reads pages until one holds the item, then
 * closes the session. Rig holds this scripted setup, and its lookUp() stops at a chosen stage.
 * Requests pile up until takeRequests() drains them, so a comparison covers what was sent since
 * the last drain. Further tests run against a simulated block or exercise the factory that creates
 * the controllers.
 */
#include "services/most/auxincontrollerfactory.h"
#include "simulator/most/auxinblock.h"
#include "support/kivtest.h"
#include "support/mostpeer.h"

#include <QPointer>

using namespace test;

namespace {

// Open to Page count on from States, so Open is 0xCA1 and Page is 0xCA4. A name inserted among
// them would shift those after it.
enum Function : quint16 { Devices = 0xC9A, States = 0xCA0, Open, Close, Query, Page };

// A field's number is its bit in a page's mask, so fields 0 and 1 together give the mask byte 03
// used in the payloads below, and the id comes before the name in a row.
constexpr auto IdField = AuxInController::FilterField(0);
constexpr auto NameField = AuxInController::FilterField(1);

/// How far a lookup has got. Each stage has sent one request, whose handle is its number.
enum Stage { Opening = 1, Querying, Paging };

QString call(Function function, const QByteArray &payload)
{
    return mostRequest(function, Most::StartResultAck, payload);
}

// A new Rig starts its request handles at 1, which is why the payloads can spell handles as
// constants. Sharing one Rig between tests would shift them.
struct Rig
{
    Rig() { block.attach(controller); }

    /// Takes the lookup of 0a0b to \a stage, in session 7 and query 9.
    void lookUp(int stage, AuxInController::FilterField dataField = NameField)
    {
        controller.requestFieldDataById("0a0b", dataField, IdField);
        // Answers handle 1 with session 7. The 04 has to come back in the state rows, which are
        // matched on it as well as on session and query.
        if (stage >= Querying)
            block.put(Open, Most::ResultAck, "0001 04 0007");
        if (stage >= Paging) {
            block.put(Query, Most::ResultAck, "0002 0009");
            // The query's answer alone does not start paging; this state does. After the three
            // bytes of header, its row reads number 1, controller 4, session 7, query 9, status 2,
            // and then type and error, both 0.
            block.status(States, "0000 00  0001 04 0007 0009 02 00 00");
        }
        block.takeRequests();
    }

    void answer()
    {
        // The page starts at 0 and holds 1 row of 1 in total: id 0A0B with the text A. That
        // completes the lookup, whose Close takes handle 4, so the next lookup on this Rig begins
        // at handle 5.
        lookUp(Paging);
        block.put(Page, Most::ResultAck,
                  "0003 00000000 0001 00000001 01  01 03  02 0A0B 02 'A' 00");
        block.takeRequests();
    }

    bool isWaiting() const { return !controller.hasReply("0a0b") && !controller.hasFailed("0a0b"); }

    // Members are built in this order and destroyed in reverse, so the controller goes first, then
    // the block, and last the bus that the block was built on.
    sim::MostBus bus;
    MostPeer block{bus, {0x24, 64}};
    AuxInController controller{AuxInController::Usb1};
};

void deleteWhatIsDue()
{
    // Qt holds back deferred deletions while events are processed at the loop level that requested
    // them, so they have to be sent explicitly. A null receiver covers the objects of this thread.
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class TestAuxInController : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void speaksALookupByteForByte()
    {
        Rig rig;
        QCOMPARE(rig.block.takeRequests(),
                 QStringList({mostSubscription(Devices), mostSubscription(States)}));
        // A mask is a length byte followed by its bytes, highest first. Here 10 announces 16 bytes
        // and the 30 zeros are the upper 15, so the tests below only add the lowest: 03 asks for
        // id and name, 01 filters by id.
        const QByteArray highBits = "10" + QByteArray(30, '0');

        rig.controller.requestFieldDataById("0a0b", NameField, IdField);
        rig.block.put(Open, Most::ResultAck, "0001 04 0007");
        rig.block.put(Query, Most::ResultAck, "0002 0009");
        rig.block.status(States, "0000 00  0001 04 0007 0009 02 00 00");
        // Says that it starts at 0 and has 0x64 = 100 of 250 rows, though it carries just one,
        // with another id. The next request starts at 100, which shows that the stated count moves
        // the lookup on, not the rows received.
        rig.block.put(Page, Most::ResultAck,
                      "0003 00000000 0064 000000FA 01  01 03  01 0A 02 'Other' 00");
        QVERIFY(rig.isWaiting());
        // Two rows have the wanted id, and the first of them gives the answer. The lookup closes
        // its session here, although 50 rows remain.
        rig.block.put(Page, Most::ResultAck,
                      "0004 00000064 0064 000000FA 01  01 03"
                      "02 0A0B 02 'Für Elise' 00  02 0A0B 02 'Twin' 00");

        QCOMPARE(rig.block.takeRequests(),
                 QStringList({call(Open, "0001 04"),
                              call(Query, "0002 00000002 0007 01 FFFFFFFF" + highBits + "03"
                                              + highBits + "01  02 0A0B  00"),
                              call(Page, "0003 00000000 0064 0009"),
                              call(Page, "0004 00000064 0064 0009"), call(Close, "0005 04 0007")}));
        QVERIFY(rig.controller.hasReply("0a0b"));
        QCOMPARE(rig.controller.fieldData("0a0b"), "Für Elise");
        // Reading the text with fieldData() takes the answer away, so the id now counts as failed.
        // A caller can fetch an answer only once, while hasReply() leaves it in place.
        QVERIFY(rig.controller.hasFailed("0a0b"));
    }

    // Comparing each session with each would not end in time.
    void findsTheChangeInAVeryLongListOfSessions()
    {
        Rig rig;
        rig.lookUp(Querying);
        rig.block.put(Query, Most::ResultAck, "0002 0009");
        QList<AuxInController::SessionState> states;
        // Number and session together are unique in all 100000 rows: i = 7001 gives number 1 and
        // session 7, for example. That row resembles the one awaited but has another controller.
        for (int i = 0; i < 100000; ++i)
            states.append({quint16(i % 1000), 5, quint16(i / 1000)});
        rig.controller.checkSessionStates(0, 0, states);

        // Makes every row differ from the list before, so that the one relevant row has to be
        // found among 100001 changes.
        for (AuxInController::SessionState &state : states)
            state.controller = 6;
        states.append({1, 4, 7, 9, AuxInController::SessionState::ResultsReady});
        rig.controller.checkSessionStates(0, 0, states);
        QCOMPARE(rig.block.takeRequests(), QStringList(call(Page, "0003 00000000 0064 0009")));
    }

    void findsItsItemOnTheThirdPage()
    {
        sim::MostBus bus;
        sim::AuxInBlock block(bus, 13);
        QVector<sim::AuxInBlock::Item> items;
        // Ids are the decimal digits as ASCII, so 323334 is item 234. With 100 rows to a page it
        // lies on the third, which covers 200 to 299.
        for (int i = 0; i < 450; ++i)
            items.append({QByteArray::number(i), QString("Title %1").arg(i)});
        block.setItems(items);
        AuxInControllerFactory factory;
        factory.createAuxInControllers();
        AuxInController *controller = factory.controllerByInstance(AuxInController::CardSlot2);
        settle();

        // Fields 8 and 9 put the text before the id in a row, the reverse of NameField and
        // IdField.
        controller->requestFieldDataById("323334", AuxInController::FilterField(8),
                                         AuxInController::FilterField(9));
        QTRY_VERIFY(controller->hasReply("323334"));
        QCOMPARE(block.pagesSent(), 3);
        QCOMPARE(block.openSessions(), 0);

        // Two lookups run at once. No id made of digits contains the byte FF, so the first reads
        // to the end in vain, while 343439 is item 449, the very last. The unread answer for
        // 323334 has to outlive both.
        controller->requestFieldDataById("ff", NameField, IdField);
        controller->requestFieldDataById("343439", NameField, IdField);
        QTRY_VERIFY(controller->hasFailed("ff") && controller->hasReply("343439"));
        QCOMPARE(controller->fieldData("323334"), "Title 234");
        QCOMPARE(controller->fieldData("343439"), "Title 449");
        QCOMPARE(block.openSessions(), 0);
    }

    void failsALookupThatCannotFinish_data()
    {
        QTest::addColumn<int>("stage");
        QTest::addColumn<int>("function");
        QTest::addColumn<int>("opType");
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<bool>("closes");
        // The last column tells whether a Close is expected. It is false where no session was
        // obtained, and also for the page request answered with an error.
        const auto row = [](const char *name, Stage stage, Function function, Most::OpType opType,
                            const QByteArray &payload, bool closes) {
            QTest::newRow(name) << int(stage) << int(function) << int(opType) << payload << closes;
        };
        const auto page = [&](const char *name, const QByteArray &payload) {
            row(name, Paging, Page, Most::ResultAck, "0003" + payload, true);
        };

        row("no session", Opening, Open, Most::ErrorAck, "0001 40", false);
        row("session 0", Opening, Open, Most::ResultAck, "0001 04 0000", false);
        row("no query", Querying, Query, Most::ErrorAck, "0002 40", true);
        row("query 0", Querying, Query, Most::ResultAck, "0002 0000", true);
        row("query closed", Paging, States, Most::Status, "0001 00 0001 04 0007 0009 03 00 01",
            true);
        row("no page", Paging, Page, Most::ErrorAck, "0003 40", false);
        // 200 + 50 reaches the total of 250 without a match, so there is nothing left to ask for.
        page("last page", "000000C8 0032 000000FA 01  01 03  01 0A 02 'B' 00");
        page("empty name", "00000000 0064 000000FA 01  01 03  02 0A0B 02 00");
        page("name cut short", "000000C8 0032 000000FA 01  01 03  02 0A0B 02 'Fu'");
        // A count of 0 would leave the next start where it was, and the same page would be
        // requested for ever.
        page("count 0", "00000000 0000 000000FA 01  01 03");
        // 0xFFFFFFF0 + 0x64 wraps to 0x54 in 32 bits, which is below the total, so without a check
        // for this the lookup would start over near the beginning.
        page("start wraps", "FFFFFFF0 0064 000000FA 01  01 03");
        page("no names", "00000000 0064 000000FA 01  01 01  02 0A0B");
        page("no mask", "00000000 0064 000000FA 01");
        page("not audio", "00000000 0001 00000001 02  01 03  02 0A0B 02 'A' 00");
    }

    void failsALookupThatCannotFinish()
    {
        QFETCH(int, stage);
        QFETCH(int, function);
        QFETCH(int, opType);
        QFETCH(QByteArray, payload);
        QFETCH(bool, closes);
        // Captures the messages that these failures log, so that they stay out of the test's
        // output.
        const LogCapture quiet;
        Rig rig;
        rig.lookUp(stage);
        QVERIFY(rig.isWaiting());

        rig.block.put(function, Most::OpType(opType), payload);

        QVERIFY(rig.controller.hasFailed("0a0b"));
        // Request handles equal the stage, so the Close takes the one after: a lookup that fails
        // while Querying has used 1 and 2 and closes with 0003.
        const QString close = call(Close, "000" + QByteArray::number(stage + 1) + "04 0007");
        QCOMPARE(rig.block.takeRequests(), closes ? QStringList{close} : QStringList());
    }

    // Its name would be read as empty, and the item taken for one without a name.
    void takesARowCutShortForNoRow()
    {
        Rig rig;
        rig.lookUp(Paging);
        const LogCapture log;

        // The mask takes 2 bytes, the whole row 5 and the cut one 6, which makes the 13 in the
        // message. As 100 of 250 rows are done, the lookup goes on to the next page instead of
        // failing.
        rig.block.put(Page, Most::ResultAck,
                      "0003 00000000 0064 000000FA 01  01 03  01 0C 02 'B' 00  02 0A0B 02 'Fu'");

        QVERIFY(rig.isWaiting());
        QCOMPARE(rig.block.takeRequests(), QStringList(call(Page, "0004 00000064 0064 0009")));
        QCOMPARE(log.count(QtWarningMsg,
                           "void AuxInController::cacheQueryData(SenderHandle, quint32, quint16, "
                           "quint32, QueryData, const QByteArray&) Dropping the "
                           "last row of a page of 13 bytes, cut short"),
                 1);
    }

    void failsALookupOfAFieldWithoutText_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("line");

        const QString page = "void AuxInController::cacheQueryData(SenderHandle, quint32, quint16, "
                             "quint32, QueryData, const QByteArray&) ";
        QTest::newRow("unset") << 65535 << int(QtWarningMsg) << page + "Data incomplete.";
        QTest::newRow("an id")
            << 2 << int(QtCriticalMsg)
            << page + "Incompatible lists! MostShortByteStream MostShortByteStream";
    }

    void failsALookupOfAFieldWithoutText()
    {
        QFETCH(int, field);
        QFETCH(int, level);
        QFETCH(QString, line);
        const LogCapture log;
        Rig rig;
        rig.lookUp(Paging, AuxInController::FilterField(field));

        // Mask 05 stands for fields 0 and 2, both of them ids. Field 65535 is therefore absent
        // from the page, while field 2 is present but holds bytes where text is needed.
        rig.block.put(Page, Most::ResultAck,
                      "0003 00000000 0001 00000001 01  01 05  02 0A0B 01 FF");

        QVERIFY(rig.controller.hasFailed("0a0b"));
        QVERIFY2(log.containsLine(QtMsgType(level), line), qPrintable(log.text()));
    }

    void keepsAnAnswerWhateverFollows()
    {
        Rig rig;
        rig.answer();
        rig.controller.requestFieldDataById("0c", NameField, IdField);

        // Session 7 and query 9 belong to the lookup already answered, so neither the status 3 nor
        // the renewed status 2 may touch its text.
        rig.block.status(States, "0000 00  0001 04 0007 0009 03 00 00");
        rig.block.status(States, "0000 00  0001 04 0007 0009 02 00 00");
        // The lookup of 0c has only sent its Open, with handle 5. An error for handle 7 matches no
        // request and must not fail it.
        rig.block.put(Page, Most::ErrorAck, "0007 40");
        QVERIFY(!rig.controller.hasFailed("0c"));
        // Losing the block fails the lookup still under way but keeps the finished answer.
        rig.block.setPresent(false);
        settle();

        QVERIFY(rig.controller.hasFailed("0c"));
        QCOMPARE(rig.controller.fieldData("0a0b"), "A");
    }

    void givesAReusedQueryIdToTheNewLookup()
    {
        Rig rig;
        rig.answer();

        // Whichever of them the hash puts first.
        for (int i = 0; i < 8; ++i) {
            const QByteArray uuid = "0" + QByteArray::number(i);
            // A finished lookup uses four handles: open, query, page and close. The one in
            // answer() took 1 to 4, so i = 0 has 5, 6 and 7 here, and i = 1 starts at 9.
            const auto handle = [i](int stage) {
                return sim::mostPayload(quint16(4 * i + 4 + stage)).toHex();
            };
            rig.controller.requestFieldDataById(uuid, NameField, IdField);
            rig.block.put(Open, Most::ResultAck, handle(Opening) + "04 0007");
            rig.block.put(Query, Most::ResultAck, handle(Querying) + "0009");
            // Empties the list of states first. Otherwise the ready state would equal the one from
            // the previous round and would not count as a change.
            rig.block.status(States, "0000 00");
            rig.block.status(States, "0000 00  0001 04 0007 0009 02 00 00");
            rig.block.put(Page, Most::ResultAck,
                          handle(Paging) + "00000000 0001 00000001 01  01 03  01" + uuid
                              + "02 'B' 00");
            QVERIFY(rig.controller.hasReply(uuid));
        }
    }

    void ignoresAnswersToAReplacedLookup()
    {
        Rig rig;
        rig.lookUp(Querying);
        // Starts the same id again, so handle 2 now belongs to a query that nobody waits for. Its
        // result and its error must both leave the new lookup waiting.
        rig.lookUp(Opening);
        const LogCapture log;

        rig.block.put(Query, Most::ResultAck, "0002 0009");
        rig.block.put(Page, Most::ErrorAck, "0002 40");

        QCOMPARE(log.lines(QtDebugMsg).filter("No matching uuid found."),
                 QStringList("void AuxInController::cacheSessionQuery(SenderHandle, quint16) No "
                             "matching uuid found."));
        QVERIFY(rig.isWaiting());
    }

    void actsOnItsOwnChangedStatesOnly()
    {
        Rig rig;
        rig.lookUp(Querying);
        // Arrives before the query's id is known. A ready state for query 0 must not start the
        // paging.
        rig.block.status(States, "0000 00  0001 04 0007 0000 02 00 00");
        rig.block.put(Query, Most::ResultAck, "0002 0009");

        // Each row misses in one respect: another controller, status 1 instead of 2, another
        // query, and the number FFFF on a row that otherwise fits.
        rig.block.status(States, "0000 00  0001 03 0007 0009 02 00 00  0002 04 0007 0009 01 00 00"
                                 "0003 04 0007 0008 02 00 00  FFFF 04 0007 0009 02 00 00");
        QCOMPARE(rig.block.takeRequests(), QStringList());

        // The ready state arrives twice and then cut off at every length. Together these give a
        // single page request, since a repeated state is no change and an incomplete row is
        // ignored.
        rig.block.status(States, "0002 00  0002 04 0007 0009 02 00 00");
        rig.block.status(States, "0000 00  0002 04 0007 0009 02 00 00");
        rig.block.putEveryCut(States, Most::Status, "0000 00  0002 04 0007 0009 02");
        QCOMPARE(rig.block.takeRequests(), QStringList{call(Page, "0003 00000000 0064 0009")});
    }

    void refusesEmptyIds()
    {
        Rig rig;
        // Drops the subscriptions sent on attaching, so that the last check can demand an empty
        // list.
        rig.block.takeRequests();
        const LogCapture log;

        QCOMPARE(rig.controller.closeSession(0), SenderHandle());
        QCOMPARE(rig.controller.querySession(0, {}, {}), SenderHandle());
        QCOMPARE(rig.controller.querySessionData(0, 0, 100), SenderHandle());
        rig.controller.requestFieldDataById("", NameField, IdField);

        QVERIFY(rig.controller.hasFailed(""));
        QCOMPARE(log.count(QtWarningMsg), 3);
        QCOMPARE(rig.block.takeRequests(), QStringList());
    }

    void signalsWhenReadinessChanges()
    {
        Rig rig;
        const QSignalSpy changes(&rig.controller, &AuxInController::readyChanged);
        const LogCapture log;

        // Device 1 has status 1 here, which does not make the controller ready; status 2 below
        // does. A second ready device or a repeated list signals nothing more, and the empty list
        // ends readiness.
        rig.block.status(Devices, "00 00  01 01 00 00 02 'A' 00");
        QCOMPARE(changes.count(), 0);
        for (int i = 0; i < 2; ++i)
            rig.block.status(Devices, "00 00  01 02 03 04 02 'A' 00  02 02 00 00 02 'B' 00");
        QCOMPARE(changes.count(), 1);
        rig.block.status(Devices, "00 00");
        QCOMPARE(changes.count(), 2);
        QVERIFY(log.contains(QtDebugMsg, "AuxInController::DeviceInfo { number: 1, status: 2, "
                                         "type: 3, connectionType: 4, name: \"A\" }"));
    }

    void factoryReplacesALostController()
    {
        AuxInControllerFactory factory;
        factory.createAuxInControllers();
        for (const int id : {12, 13, 64, 15, 14})
            QCOMPARE(factory.controllerByInstance(AuxInController::Instance(id))->instanceId(), id);
        QVERIFY(!factory.controllerByInstance(AuxInController::Usb2));
        QHash<int, AuxInController *> before;
        for (const int id : {12, 64, 15, 14})
            before.insert(id, factory.controllerByInstance(AuxInController::Instance(id)));

        // Deletes the controller behind the factory's back. The factory must return null for it
        // rather than a dangling pointer, and the next creation must fill this gap without
        // replacing the other four.
        delete factory.controllerByInstance(AuxInController::CardSlot2);
        QVERIFY(!factory.controllerByInstance(AuxInController::CardSlot2));

        factory.createAuxInControllers();
        QVERIFY(factory.controllerByInstance(AuxInController::CardSlot2));
        for (auto kept = before.cbegin(); kept != before.cend(); ++kept)
            QCOMPARE(factory.controllerByInstance(AuxInController::Instance(kept.key())), *kept);
    }

    void factoryLetsControllersDisconnectBeforeTheyGo()
    {
        sim::MostBus bus;
        const sim::AuxInBlock block(bus, 12);
        AuxInControllerFactory factory;
        factory.createAuxInControllers();
        settle();
        // QPointer turns null when its object is deleted, which lets the test see that both
        // controllers outlive destroyAuxInControllers() and go later. Only the first has a block
        // on the bus.
        const QPointer present(factory.controllerByInstance(AuxInController::CardSlot1));
        const QPointer absent(factory.controllerByInstance(AuxInController::Usb1));
        const QSignalSpy disconnections(present.data(), &AuxInController::disconnected);

        factory.destroyAuxInControllers();
        QVERIFY(!factory.controllerByInstance(AuxInController::CardSlot1));
        QVERIFY(present && absent);
        // New controllers are created while the old ones still await deletion; that deletion must
        // not take the new ones along.
        factory.createAuxInControllers();
        deleteWhatIsDue();

        QCOMPARE(disconnections.count(), 1);
        QVERIFY(!present && !absent);
        QVERIFY(factory.controllerByInstance(AuxInController::CardSlot1));
    }

    void factoryMapsIndexesToInstances()
    {
        // Each instance owns a range of a million indexes, in the order 12, 13, 64, 15, 14:
        // 2500000 / 1000000 is 2, which gives 64. Index 0 and anything from 5000000 up belong to
        // none.
        constexpr std::pair<uint, int> Cases[] = {
            {0, 0},        {1, 12},       {999999, 12}, {1000000, 13}, {2500000, 64},
            {3000000, 15}, {4999999, 14}, {5000000, 0}, {UINT_MAX, 0},
        };
        for (const auto &[index, instance] : Cases)
            QCOMPARE(int(AuxInControllerFactory::sourceByIndex(index)), instance);
    }
};

KIV_TEST_MAIN(TestAuxInController)
#include "tst_auxincontroller.moc"
