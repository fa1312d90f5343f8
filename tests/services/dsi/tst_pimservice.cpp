/*
 * Runs PimService and its DSI client against a simulated phone book component and checks contacts,
 * signals, log lines and the validation of ids. The component announces phones in a table, the
 * service signals the change, loadDeviceData() asks for a file, and the descriptor in the answer
 * decides whether that file is read. validateId() blocks its caller until a reply comes, so most
 * tests call it on a Worker while the main thread runs the event loop and plays the component. A
 * Car has a component that answers by itself; a Rig has a peer that does only what the test says.
 */
#include "services/dsi/dsidynvocabpimclient.h"
#include "services/pimservice.h"
#include "simulator/dsi/phonebookcomponent.h"
#include "support/dsipeer.h"
#include "support/fifo.h"
#include "support/kivtest.h"

#include <QElapsedTimer>

#include <atomic>
#include <thread>

using namespace test;
using Contacts = QList<PimContact>;
using Phonebook = QVector<sim::PhonebookComponent::Contact>;

namespace {

// Created answers request 0, which asks for a file, and Validated answers request 1, which asks
// about ids. Table is sent without a request.
constexpr quint32 Created = 0x80000000;
constexpr quint32 Validated = 0x80000001;
constexpr quint32 Table = 0xC0000000;
// In milliseconds. It must stay well above the five seconds a validation may wait, or result()
// would give up too early.
constexpr int Patience = 60000;

constexpr char File42[] = "/dev/shmem/pim_42.data";
constexpr char Magic[] = "ADDE0000";
// The id, first name and last name, then the count of addresses and the count of numbers. Unlike
// DSI strings, these have a length without a terminating zero and no padding.
constexpr char Ann[] = "07000000 03000000 'Ann' 00000000 00000000 00000000";
// Covers the odd cases: the id 0x00010009 is cut to its low 16 bits, 9; a name ends at its first
// zero, so xy is dropped; the second address is empty. Each number is a type, a length and the
// text.
constexpr char Zoe[] = "09000100 05000000 'Zoë' 00 07000000 'Roth' 00 'xy'"
                       "02000000 03000000 'Ulm' 00000000"
                       "02000000 02000000 05000000 '089 1' 03000000 02000000 '+2'";

/// Runs a function on a thread of its own.
class Worker
{
public:
    // The thread keeps a pointer to this object, so a Worker must stay where it was built.
    explicit Worker(const std::function<int()> &function)
        : m_thread([this, function] { m_result = function(); })
    {
    }
    // Blocks until the function returns, so whatever the function uses has to outlive the Worker.
    ~Worker() { m_thread.join(); }

    /// Runs the event loop until the function has returned.
    int result() const
    {
        (void)QTest::qWaitFor([this] { return m_result != Running; }, Patience);
        // After a timeout this is still Running, which differs from the results the tests expect,
        // so the comparison fails.
        return m_result;
    }

private:
    // Must be a value that the function never returns; ids and counts are not negative.
    static constexpr int Running = -1;

    // Declared before the thread, because the function may finish and write the result as soon as
    // the thread starts.
    std::atomic<int> m_result{Running};
    std::thread m_thread;
};

/// The service and its client, and a record of the service's signals.
struct Host
{
    sim::FileTree files;
    LogCapture log;
    sim::DsiNetwork network;
    std::unique_ptr<PimService> service = std::make_unique<PimService>();
    std::unique_ptr<DsiDynVocabPimClient> client =
        std::make_unique<Registered<DsiDynVocabPimClient>>();
    QStringList events;

    Host()
    {
        const auto record = [this](auto signal, const QString &name) {
            // The service is both sender and context, so the connections end with it when a test
            // deletes it.
            QObject::connect(service.get(), signal, service.get(),
                             [this, name](qulonglong deviceId) {
                                 events.append(name + ' ' + QString::number(deviceId));
                             });
        };
        record(&PimService::deviceConnected, "connected");
        record(&PimService::deviceDisconnected, "disconnected");
        record(&PimService::deviceDataChanged, "changed");
        record(&PimService::deviceDataLoaded, "loaded");
        // Done last, so that the recording is in place before the client can report a phone.
        DsiServiceManager::instance()->add(client.get());
    }

    QString takeEvents()
    {
        // Lets pending messages arrive first, then empties the record, so each call returns only
        // what happened since the one before.
        settle();
        return std::exchange(events, {}).join(", ");
    }

    Worker validate(quint16 id) const
    {
        // The plain pointer is copied here, on the calling thread. The worker never touches the
        // unique_ptr, which a test may reset during the wait. The Worker is created directly in
        // the caller's variable and not moved.
        return Worker([service = service.get(), id] { return service->validateId(id); });
    }
};

/// A host that loads every phonebook of the simulated component.
struct Car : Host
{
    sim::PhonebookComponent phones{network};

    Car()
    {
        // Each change triggers a load, which is why a Car records "loaded" after "changed" without
        // further calls.
        QObject::connect(service.get(), &PimService::deviceDataChanged, service.get(),
                         &PimService::loadDeviceData);
        settle();
    }

    void setPhonebook(quint64 deviceId, const Phonebook &contacts)
    {
        phones.setPhonebook(deviceId, contacts);
        settle();
    }
};

/// A host whose component only does what the test says.
struct Rig : Host
{
    DsiPeer peer{network, "DSpeechOrvPimDynVocab"};

    Rig() { settle(); }

    void tellDevice(quint64 deviceId, quint64 version, bool isOnline = true)
    {
        // A table with a single row. Phones that it leaves out keep their contacts, so several can
        // be announced one after the other.
        peer.tell(Table, sim::dsiPayload(1, deviceId, version, isOnline).toHex());
    }

    void answerLoading(quint64 deviceId, const char *descriptor)
    {
        service->loadDeviceData(deviceId);
        // The answer belongs to the latest message, so the request just made has to have been sent
        // for this to reach it.
        peer.answer(peer.lastMessage(), Created, sim::dsiPayload(CQZString(descriptor)).toHex());
    }

    void load(const QByteArray &content, quint64 deviceId = 42)
    {
        tellDevice(deviceId, 1);
        // The file has to exist before the answer, since the service reads it when the answer
        // arrives.
        sim::writeFile(QStringLiteral("/dev/shmem/pim_%1.data").arg(deviceId), content);
        answerLoading(deviceId, "0x1A 10 0x0");
        // Removes the load request, so that tests can look at what is sent afterwards.
        peer.takeMessages();
    }
    void loadAnn(quint64 deviceId = 42) { load(bytes(Magic) + bytes(Ann), deviceId); }

    /// Waits for another thread to ask about the id 7.
    DsiMessage question()
    {
        // The count 1, four bytes that align the 64-bit id, the id 7 and a last number 0.
        const QString expected = dsiRequest(1, "01000000 00000000 0700000000000000 00000000");
        // takeMessages() empties the list, so the question is seen only once; asked remembers it
        // in case qWaitFor() calls the predicate again.
        bool asked = false;
        const auto hasAsked = [&] {
            return asked = asked || peer.takeMessages().contains(expected);
        };
        // Without a question there is no message to return, so the whole run is stopped.
        if (!QTest::qWaitFor(hasAsked, Patience))
            qFatal("The component was not asked");
        return peer.lastMessage();
    }

    void reply(const DsiMessage &question, quint64 id)
    {
        // The 0 after the count fills the gap before the 64-bit id.
        peer.answer(question, Validated, sim::dsiPayload(1, 0, id).toHex());
    }
};

} // namespace

class TestPimService : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aPhoneComesIsSearchedAndGoes()
    {
        Car car;
        car.setPhonebook(42, {{9, "Zoë", "Roth", {{"voicemail", 1}, {"+49 89 123", 2}}, {"Ulm"}},
                              {7, "Ann", "Roth"}});
        QCOMPARE(car.takeEvents(), "connected 42, changed 42, loaded 42");

        const PimContact ann(7, "Ann", "Roth", {}, {});
        const PimContact zoe(9, "Zoë", "Roth", {{"voicemail", 1}, {"+49 89 123", 2}}, {"Ulm"});
        // The phone book lists 9 before 7, but the service returns 7 first.
        QCOMPARE(car.service->contactsByDeviceId(42), Contacts({ann, zoe}));
        QCOMPARE(car.service->contactById(9), zoe);
        // An unknown id gives an empty contact.
        QCOMPARE(car.service->contactById(8), PimContact());
        QCOMPARE(car.service->contactsByName("Ann", "Roth"), Contacts({ann}));
        // Names are compared with regard to case.
        QCOMPARE(car.service->contactsByName("Ann", "roth"), Contacts());
        // 089/123 finds +49 89 123: separators do not count, and the national and the
        // international form match.
        QCOMPARE(car.service->contactsByPhoneNumber("089/123"), Contacts({zoe}));
        QCOMPARE(car.service->phoneType("089/123"), 2);
        // No contact has this number, and -1 cannot be mistaken for a type.
        QCOMPARE(car.service->phoneType("555"), -1);
        QCOMPARE(car.validate(9).result(), 9);
        // Repeated calls must return lists that share their data, so asking again does not copy
        // the phone book.
        QVERIFY(
            car.service->contactsByDeviceId(42).isSharedWith(car.service->contactsByDeviceId(42)));

        // A new phone book replaces the old one; contact 9 must not remain.
        car.setPhonebook(42, {{7, "Ann", "Roth"}});
        QCOMPARE(car.takeEvents(), "changed 42, loaded 42");
        QCOMPARE(car.service->contactsByDeviceId(42), Contacts({ann}));

        // The second call must not cause another pair of events.
        car.phones.disconnectPhone(42);
        car.phones.disconnectPhone(42);
        QCOMPARE(car.takeEvents(), "disconnected 42, loaded 42");
        QCOMPARE(car.service->contactsByDeviceId(42), Contacts());
    }

    void overlappingRequestsKeepTheContacts()
    {
        Rig rig;
        rig.tellDevice(42, 1);
        QVector<DsiMessage> requests;
        for (int i = 0; i < 2; ++i) {
            rig.service->loadDeviceData(42);
            requests.append(rig.peer.lastMessage());
        }

        // The component has written the one file twice before its first answer is read.
        sim::writeFile(File42, bytes(Magic) + bytes(Ann));
        for (const DsiMessage &request : qAsConst(requests))
            rig.peer.answer(request, Created, sim::dsiPayload(CQZString("0x1 10 0x0")).toHex());

        // The first answer reads the file and deletes it, so the second finds none. It still ends
        // with "loaded", but must not clear the contacts just read.
        QCOMPARE(rig.takeEvents(), "connected 42, changed 42, loaded 42, loaded 42");
        QCOMPARE(rig.service->contactById(7).firstName, "Ann");
    }

    void onlyTheSearchByNameDropsDuplicates()
    {
        Car car;
        car.setPhonebook(1, {{7, "Ann", "Roth", {{"1"}}}});
        car.setPhonebook(2, {{7, "Ann", "Roth", {{"1"}}}, {8, "Ann", "Roth"}});

        // Three contacts match, and the 7 that is equal in both phones counts once, which leaves
        // 2. The search by number returns both copies of 7.
        QCOMPARE(car.service->contactsByName("Ann", "Roth").size(), 2);
        QCOMPARE(car.service->contactsByPhoneNumber("1").size(), 2);
    }

    // A search that compares each match with each would not end in time.
    void findsAPhonebookFullOfOneName()
    {
        Phonebook namesakes;
        // The counter is an int because a 16-bit one would wrap at 0xFFFF and the loop would never
        // end.
        for (int id = 0; id <= 0xFFFF; ++id)
            namesakes.append({id, "Ann", ""});
        Car car;
        car.setPhonebook(1, namesakes);
        car.setPhonebook(2, namesakes);

        // The two phones hold 131072 matches, and each id is in both, so 65536 remain.
        QCOMPARE(car.service->contactsByName("Ann", "").size(), namesakes.size());
    }

    void addressesReachLoadedAndLaterContacts()
    {
        Car car;
        car.setPhonebook(1, {{7, "Ann", "Roth"}});
        QVERIFY(
            car.log.contains(QtDebugMsg, "not yet able to set bluetooth address for device:  1"));

        // Phone 1 is loaded already and phone 2 is not yet known, so both orders are covered.
        car.service->setBlueboothAddress({{1, "AA"}, {2, "BB"}});
        // Only the low 32 bits of the device id select the address: 0x100000002 gives 2 and so
        // "BB".
        car.setPhonebook(0x100000002, {{8, "Bob", "Roth"}});
        QCOMPARE(car.service->contactById(7).bluetoothAddress, "AA");
        QCOMPARE(car.service->contactById(8).bluetoothAddress, "BB");
    }

    void asksOnlyForAPhoneThatIsOnline()
    {
        Rig rig;
        // Version 0 connects the phone but does not signal changed data.
        rig.tellDevice(42, 0);
        QCOMPARE(rig.takeEvents(), "connected 42");
        rig.tellDevice(42, 5);
        rig.peer.takeMessages();
        rig.service->loadDeviceData(42);
        // Phone 43 was never announced and phone 42 is offline at the last call, so just the first
        // of the three calls may send a request.
        rig.service->loadDeviceData(43);
        rig.tellDevice(42, 5, false);
        rig.service->loadDeviceData(42);

        // The path takes 0x17 = 23 bytes with its zero. It ends at byte 35, and five zeros bring
        // the 64-bit version 5 to byte 40.
        QCOMPARE(rig.peer.takeMessages(),
                 {dsiRequest(0, "2A00000000000000 17000000 '/dev/shmem/pim_42.data' 00"
                                "0000000000 0500000000000000")});
    }

    void aLateServiceKnowsThePhonesAtOnce()
    {
        Rig rig;
        rig.tellDevice(42, 1);
        // Created after the table arrived. It can report the phone as disconnected only if it
        // already counts it as connected.
        const PimService late;
        const QSignalSpy disconnected(&late, &PimService::deviceDisconnected);
        rig.tellDevice(42, 1, false);
        QCOMPARE(disconnected.size(), 1);
    }

    void followsTheDescriptor_data()
    {
        QTest::addColumn<QString>("descriptor");
        QTest::addColumn<QString>("events");

        // The descriptor holds a hex count, two flags and a hex reason. The first flag means ready
        // and wins over the second, which asks for a retry; text before the count is skipped.
        QTest::newRow("ready") << "set 0x1A 11 0x4"
                               << "loaded 42";
        // An unreadable count does not prevent loading.
        QTest::newRow("no count") << "0xZ 10 0x0"
                                  << "loaded 42";
        QTest::newRow("retry flag") << "0x1A 01 0x0"
                                    << "changed 42";
        QTest::newRow("retry reason") << "0x1A 00 0x04"
                                      << "changed 42";
        QTest::newRow("rejected") << "0x1A 00 0x10"
                                  << "";
        // Without its 0x the count is not recognised and the whole descriptor is refused.
        QTest::newRow("invalid") << "1A 10 0x0"
                                 << "";
    }

    void followsTheDescriptor()
    {
        QFETCH(QString, descriptor);
        Rig rig;
        rig.tellDevice(42, 1);
        // Drops "connected" and "changed" of the first table.
        rig.takeEvents();
        sim::writeFile(File42, bytes(Magic) + bytes(Ann));
        rig.answerLoading(42, qPrintable(descriptor));
        // Version 1 is announced twice more without a change. A phone marked for a retry must
        // signal "changed" once in all, not with every table.
        rig.tellDevice(42, 1);
        rig.tellDevice(42, 1);

        QTEST(rig.takeEvents(), "events");
    }

    void logsUnderItsName_data()
    {
        QTest::addColumn<QString>("descriptor");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("line");

        const QByteArray ann = bytes(Magic) + bytes(Ann);
        const QString answer =
            "virtual void PimServiceDsiPrivate::_q_loadDeviceData(quint64, const QString&) ";
        const QString file = R"("/dev/shmem/pim_42.data")";
        const auto row = [](const char *name, const char *descriptor, const QByteArray &content,
                            QtMsgType level, const QString &line) {
            QTest::newRow(name) << descriptor << content << int(level) << line;
        };
        // 0x1A announces 26 contacts while the file holds one; the difference is only logged.
        row("loaded", "set 0x1A 11 0x4", ann, QtDebugMsg,
            answer + "Got 1 / 26 contact(s) for device 42");
        // The count that could not be read is logged as 0.
        row("no count", "0xZ 10 0x0", ann, QtDebugMsg,
            answer + "Got 1 / 0 contact(s) for device 42");
        row("no address", "0x1A 10 0x0", ann, QtDebugMsg,
            answer + "not yet able to set bluetooth address for device:  42");
        // Empty content stands for no file at all, see the check in logsUnderItsName().
        row("no file", "0x1A 10 0x0", {}, QtWarningMsg, answer + "Failed to open " + file);
        row("wrong magic", "0x1A 10 0x0", bytes("AEDE0000") + bytes(Ann), QtWarningMsg,
            answer + "Invalid file format: " + file);
        row("damaged", "0x1A 10 0x0", ann.chopped(1), QtWarningMsg,
            answer + "Stopped at a damaged record: " + file);
        row("retry flag", "0x1A 01 0x0", ann, QtDebugMsg,
            answer + "Device id 42 marked as must retry.");
        row("retry reason", "0x1A 00 0x04", ann, QtDebugMsg,
            answer + "Device id 42 marked as must retry.");
        row("rejected", "0x1A 00 0x10", ann, QtDebugMsg,
            answer + "Creation of DynVocabSet for device id 42 has been rejected.");
        row("invalid", "1A 10 0x0", ann, QtWarningMsg,
            answer + R"(Invalid descriptor: "1A 10 0x0")");
        row("the request", "0x1A 10 0x0", ann, QtDebugMsg,
            "virtual void PimServiceDsiPrivate::loadDeviceData(quint64) 42");
    }

    void logsUnderItsName()
    {
        QFETCH(QString, descriptor);
        QFETCH(QByteArray, file);
        QFETCH(int, level);
        QFETCH(QString, line);
        Rig rig;
        rig.tellDevice(42, 1);
        if (!file.isEmpty())
            sim::writeFile(File42, file);
        rig.answerLoading(42, qPrintable(descriptor));

        QVERIFY2(rig.log.containsLine(QtMsgType(level), line),
                 qPrintable(rig.log.lines(QtMsgType(level)).join('\n')));
    }

    void readsAndDeletesTheFile()
    {
        Rig rig;
        // Old has the id 9, and so has the next record once its id is cut to 16 bits. The later
        // record wins.
        rig.load(bytes(Magic) + bytes("09000000 03000000 'Old' 00000000 00000000 00000000")
                 + bytes(Zoe) + bytes(Ann));

        const PimContact zoe(9, "Zoë", "Roth", {{"089 1", 2}, {"+2", 3}}, {"Ulm", ""});
        QCOMPARE(rig.service->contactsByDeviceId(42), Contacts({{7, "Ann", {}, {}, {}}, zoe}));
        QVERIFY(!sim::fileExists(File42));
        QCOMPARE(rig.log.count(QtWarningMsg), 0);
    }

    void anUnreadableFileLeavesNoContacts()
    {
        Rig rig;
        rig.loadAnn();
        rig.takeEvents();
        // The first load deleted the file, so this answer points to a file that does not exist.
        // The contacts loaded before must go.
        rig.answerLoading(42, "0x1 10 0x0");
        QCOMPARE(rig.service->contactsByDeviceId(42), Contacts());
        rig.load(bytes("AEDE0000") + bytes(Ann));
        QCOMPARE(rig.service->contactsByDeviceId(42), Contacts());

        // A failed load also ends with "loaded", so a listener learns that the contacts are gone.
        QCOMPARE(rig.takeEvents(), "loaded 42, loaded 42");
        QVERIFY(!sim::fileExists(File42));
        QCOMPARE(rig.log.count(QtWarningMsg, R"(Failed to open "/dev/shmem/pim_42.data")"), 1);
        QCOMPARE(rig.log.count(QtWarningMsg, "Invalid file format:"), 1);
    }

    void waitsForNoWriterOfAFifo()
    {
        Rig rig;
        rig.tellDevice(42, 1);
        rig.takeEvents();
        // Opening a FIFO for reading normally blocks until a writer opens it, and this one never
        // gets a writer.
        const Fifo fifo(File42);

        rig.answerLoading(42, "0x1A 10 0x0");

        // It is treated like a file that cannot be opened: the load ends and the entry is removed.
        QCOMPARE(rig.takeEvents(), "loaded 42");
        QVERIFY2(!fifo.heldAReader(), "Waited for a writer of the FIFO");
        QVERIFY2(rig.log.containsLine(QtWarningMsg,
                                      "virtual void PimServiceDsiPrivate::_q_loadDeviceData("
                                      R"(quint64, const QString&) Failed to open )"
                                      R"("/dev/shmem/pim_42.data")"),
                 qPrintable(rig.log.text()));
        QVERIFY(!sim::fileExists(File42));
    }

    void aDamagedRecordIsNeverServed()
    {
        Rig rig;
        const QByteArray sound = bytes(Magic) + bytes(Ann);
        const QByteArray whole = sound + bytes(Zoe);
        // Tries each length from 0 to 92. The magic and Ann take 4 + 23 = 27 bytes, so shorter
        // files give no contact and longer ones give Ann, but never a part of Zoë.
        for (int size = 0; size < whole.size(); ++size) {
            rig.load(whole.left(size));
            QCOMPARE(rig.service->contactsByDeviceId(42).size(), size < sound.size() ? 0 : 1);
        }

        // The places of the counts and the lengths in the last record.
        for (const int offset : {4, 13, 24, 28, 35, 39, 47, 60}) {
            // As signed 32-bit numbers these are the largest value and -1, so a size check has to
            // withstand both overflow and a negative length.
            for (const char *claim : {"FFFFFF7F", "FFFFFFFF"}) {
                rig.load(sound + bytes(Zoe).replace(offset, 4, bytes(claim)));
                QCOMPARE(rig.service->contactsByDeviceId(42), Contacts({{7, "Ann", {}, {}, {}}}));
                QVERIFY(!sim::fileExists(File42));
            }
        }
    }

    void aSlotMayDeleteTheService_data()
    {
        QTest::addColumn<int>("signalsToLive");
        for (int count = 0; count < 4; ++count)
            QTest::addRow("at signal %d", count + 1) << count;
    }

    void aSlotMayDeleteTheService()
    {
        QFETCH(int, signalsToLive);
        Rig rig;
        rig.tellDevice(1, 1);
        rig.takeEvents();
        for (const auto signal : {&PimService::deviceConnected, &PimService::deviceDisconnected,
                                  &PimService::deviceDataChanged, &PimService::deviceDataLoaded}) {
            // The recording was connected first, so events already contains the current signal
            // when this slot runs. With signalsToLive = 0 the very first signal deletes the
            // service.
            connect(rig.service.get(), signal, this, [&] {
                if (rig.events.size() > signalsToLive)
                    rig.service.reset();
            });
        }

        // Phone 1 goes and phones 2 and 3 come in a single table, which gives more signals than
        // the four points of deletion need.
        rig.peer.tell(
            Table,
            sim::dsiPayload(3, 1ULL, 1ULL, false, 2ULL, 1ULL, true, 3ULL, 1ULL, true).toHex());
        // Counts the signal that caused the deletion and none after it.
        QCOMPARE(rig.events.size(), signalsToLive + 1);
    }

    void validatesWithoutAskingWhereItCannot()
    {
        Rig rig;
        rig.loadAnn();
        // No phone has the id 8, so the answer is 0 without a question. These calls run on the
        // main thread, where nobody could reply meanwhile.
        QCOMPARE(rig.service->validateId(8), 0);
        rig.peer.setPresent(false);
        settle();
        QCOMPARE(rig.service->validateId(7), 0);

        rig.client.reset();
        rig.service->loadDeviceData(42);
        // Without a client nothing can be validated, and the id is returned as it is, even though
        // no contact has it.
        QCOMPARE(rig.service->validateId(8), 8);
        // The load request made without a client must leave the contacts alone.
        QCOMPARE(rig.service->contactById(7).firstName, "Ann");
        QCOMPARE(rig.peer.takeMessages(), QStringList());
    }

    void aValidationOwesNothingToTheOneBefore_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("validId");
        QTest::addColumn<int>("complaints");
        // The reply is 0x10008, whose low 16 bits are 8; 0x10000 below gives 0 in the same way,
        // without a complaint.
        QTest::newRow("renumbered") << QByteArray("01000000 00000000 0800010000000000") << 8 << 0;
        QTest::newRow("several") << sim::dsiPayload(2, 0, 5ULL, 0, 6ULL).toHex() << 5 << 0;
        QTest::newRow("low bits 0") << QByteArray("01000000 00000000 0000010000000000") << 0 << 0;
        // A count of 0 means the reply holds no id, which gives 0 and one line in the log.
        QTest::newRow("rejected") << QByteArray("00000000") << 0 << 1;
    }

    void aValidationOwesNothingToTheOneBefore()
    {
        QFETCH(QByteArray, reply);
        Rig rig;
        rig.loadAnn();
        // The first validation succeeds with 7, so a result left over from it would show up in the
        // second.
        const Worker first = rig.validate(7);
        rig.reply(rig.question(), 7);
        QCOMPARE(first.result(), 7);

        const Worker second = rig.validate(7);
        rig.peer.answer(rig.question(), Validated, reply);
        QTEST(second.result(), "validId");
        QTEST(rig.log.count(QtCriticalMsg, "Invalid reply when validating ids."), "complaints");
    }

    void everyPhoneIsAskedAndTheFirstAnswerCounts()
    {
        Rig rig;
        for (const quint64 deviceId : {1, 2, 3})
            rig.loadAnn(deviceId);

        const Worker worker = rig.validate(7);
        // The phones are asked one at a time. The first reply, 0, is no answer, 20 is the result,
        // and the third phone is still asked but its 30 does not replace it.
        for (const quint64 id : {0, 20, 30})
            rig.reply(rig.question(), id);
        QCOMPARE(worker.result(), 20);
    }

    void aStrayReplyEndsTheWaitWithoutAnAnswer()
    {
        Rig rig;
        rig.loadAnn();
        // Asks through the client directly, for a phone the service does not know. The message
        // looks like the worker's question but is a separate request.
        rig.client->requestValidateDvsIds(43, {7});
        const DsiMessage foreign = rig.question();

        const Worker first = rig.validate(7);
        const DsiMessage givenUp = rig.question();
        // The reply to the other request arrives while the worker waits. Its 20 must not become
        // the worker's result, and the wait ends with 0.
        rig.reply(foreign, 20);
        QCOMPARE(first.result(), 0);
        QCOMPARE(rig.log.count(QtCriticalMsg, "Got unexpected reply."), 1);

        const Worker second = rig.validate(7);
        rig.question();
        // Answers the question that the first worker stopped waiting for. The 30 must not count
        // for the second worker, which has asked anew.
        rig.reply(givenUp, 30);
        QCOMPARE(second.result(), 0);
        QCOMPARE(rig.log.count(QtCriticalMsg, "Invalid reply when validating ids."), 1);
    }

    void onItsOwnThreadAValidationRunsOut()
    {
        Car car;
        car.setPhonebook(42, {{7, "Ann", "Roth"}});
        QElapsedTimer clock;
        clock.start();

        // The main thread blocks here and so cannot process the reply; the call has to return by
        // its time limit of about five seconds.
        QCOMPARE(car.service->validateId(7), 0);
        QVERIFY(clock.elapsed() >= 4999);
        // Only now can the reply that came too late be processed.
        settle();
        QCOMPARE(car.log.count(QtCriticalMsg, "Invalid reply when validating ids."), 1);
    }

    void eachThreadGetsItsOwnAnswerWhileThePhonebookIsReloaded()
    {
        Phonebook contacts;
        // Each contact gets its own id and number, so a mixed-up answer cannot pass for the right
        // one.
        for (int id = 1; id <= 100; ++id)
            contacts.append({id, "Ann", "Roth", {{QString::number(id)}}});
        Car car;
        car.setPhonebook(42, contacts);

        std::atomic<int> running{4};
        const auto countRightAnswers = [&] {
            int count = 0;
            for (quint16 id = 1; id <= 100; ++id)
                count += car.service->validateId(id) == id && car.service->contactById(id).id == id;
            // Counted down after the last check, so the loop below keeps serving replies as long
            // as a worker may wait for one.
            --running;
            return count;
        };
        const Worker workers[] = {Worker(countRightAnswers), Worker(countRightAnswers),
                                  Worker(countRightAnswers), Worker(countRightAnswers)};
        // Each finished load starts the next, so the contacts are replaced again and again while
        // the workers read them.
        connect(car.service.get(), &PimService::deviceDataLoaded, this,
                [&] { car.phones.setPhonebook(42, contacts); });
        car.phones.setPhonebook(42, contacts);
        // The chain of reloads has no end of its own, so events are handled by hand until the
        // workers are done.
        while (running > 0) {
            DsiServiceManager::instance()->flush();
            QCoreApplication::sendPostedEvents();
        }
        // Removes only the connections whose receiver is this test object, which breaks the chain
        // of reloads; the recording stays.
        car.service->disconnect(this);

        for (const Worker &worker : workers)
            QCOMPARE(worker.result(), 100);
        // Shows that the reloads really went on, since the workers' results alone would be right
        // without them too.
        QVERIFY(car.events.count("loaded 42") > 10);
    }

    void destructionEndsAWait_data()
    {
        QTest::addColumn<bool>("ofService");
        QTest::newRow("of the service") << true;
        QTest::newRow("of the client") << false;
    }

    void destructionEndsAWait()
    {
        QFETCH(bool, ofService);
        Rig rig;
        rig.loadAnn(1);
        // The second phone also has the id 7, so the service would have another phone to ask once
        // the first wait ends.
        rig.loadAnn(2);
        const Worker worker = rig.validate(7);
        // Returns only when the worker has asked, so the deletion below happens after the
        // validation has begun.
        rig.question();

        if (ofService)
            rig.service.reset();
        else
            rig.client.reset();
        // The wait must end with 0, and the list of messages must stay empty because the second
        // phone may no longer be asked.
        QCOMPARE(worker.result(), 0);
        QCOMPARE(rig.peer.takeMessages(), QStringList());
    }
};

KIV_TEST_MAIN(TestPimService)
#include "tst_pimservice.moc"
