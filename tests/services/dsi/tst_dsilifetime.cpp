/*
 * Creates and deletes users of DsiServiceManager over and over on the test's thread while a second
 * thread keeps passing them a message. Each data row pairs a factory, which builds one user and
 * hands over its ownership, with a message for the interface that this user listens to. The test
 * compares nothing: it passes by getting through all its rounds, so a failure shows as a crash, a
 * hang or the report of a checking build.
 */
#include "services/dialogstatusservice.h"
#include "services/dsi/dsiconnectivityclient.h"
#include "services/dsi/dsidynvocabpimclient.h"
#include "services/dsi/dsispeechinfoclient.h"
#include "services/dsi/navigationproxy.h"
#include "services/persistency/persistency.h"
#include "support/dsipeer.h"
#include "support/kivtest.h"

#include <atomic>
#include <thread>

using namespace test;

namespace {

/// Creates a DSI user as a host does, and returns what owns it.
using Factory = std::function<QObject *()>;

/// Pours one message in from a thread of its own, for as long as it lives.
class Flood
{
public:
    explicit Flood(const DsiMessage &message)
        : m_thread([this, message] {
            while (!m_stopping) {
                for (int i = 0; i < 4; ++i)
                    DsiServiceManager::instance()->receive(message);
                DsiServiceManager::instance()->flush();
            }
        })
    {
    }
    ~Flood()
    {
        // The flag has to be set before the join, or the loop would never end and join() would
        // block for good.
        m_stopping = true;
        m_thread.join();
    }

private:
    // Declared before the thread, since members are initialised in this order and the new thread
    // reads the flag at once.
    std::atomic<bool> m_stopping{false};
    std::thread m_thread;
};

void addRow(const char *interfaceName, const Factory &create, DSI::Command command, quint32 type,
            quint32 id, const QByteArray &payload)
{
    const DsiMessage message{{interfaceName}, DsiMessage::AllClients, command, type, id,
                             DSI::NoHandle,   bytes(payload)};
    QTest::newRow(interfaceName) << create << message;
}

} // namespace

// The macro has to stand outside any namespace. Without it neither type could be a column of test
// data.
Q_DECLARE_METATYPE(Factory)
Q_DECLARE_METATYPE(DsiMessage)

class TestDsiLifetime : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void comesAndGoesWhileMessagesPourIn_data()
    {
        QTest::addColumn<Factory>("create");
        QTest::addColumn<DsiMessage>("message");

        const Factory dialogStatus = [] {
            auto *service = new DialogStatusService;
            service->setStatus(DialogStatusService::Status(1));
            return service;
        };
        addRow("DSpeechOrvRecognizer", dialogStatus, DSI::DataRequest, DSI::REQUEST_NOTIFY,
               0xC0000000, "01000000");

        const Factory navigation = [] { return new NavigationProxy; };
        // Strings carry a length that counts their closing zero, lowest byte first: 04000000
        // stands before 'abc' 00.
        addRow("NavZibPresentationController", navigation, DSI::DataResponse, DSI::RESULT_OK,
               0x80000007, "04000000 'abc' 00 04000000 'bin' 00");

        const Factory connectivity = [] {
            auto *client = new DsiConnectivityClient;
            DsiServiceManager::instance()->add(client);
            return client;
        };
        addRow("ACMPlusPlus", connectivity, DSI::DataResponse, DSI::RESULT_REQUEST_ERROR, 0, "");

        const Factory phonebooks = [] {
            auto *client = new DsiDynVocabPimClient;
            DsiServiceManager::instance()->add(client);
            return client;
        };
        addRow("DSpeechOrvPimDynVocab", phonebooks, DSI::DataResponse, DSI::RESULT_DATA_OK,
               0xC0000000, "01000000 00000000 2A00000000000000 0700000000000000 01000000");

        const Factory media = [] {
            auto *client = new DsiSpeechInfoClient;
            DsiServiceManager::instance()->add(client);
            return client;
        };
        addRow("DMMZibSpeechInfo", media, DSI::DataResponse, DSI::RESULT_OK, 0x80000002,
               "01000000 04000000 'abc' 00 03000000 0C000000 00000000");

        const Factory settings = [] { return new Persistency(Persistency::Speech); };
        addRow("Persistency", settings, DSI::DataResponse, DSI::RESULT_OK, 0x80000000,
               "01000000 04000000 00000000");
    }

    void comesAndGoesWhileMessagesPourIn()
    {
        QFETCH(Factory, create);
        QFETCH(DsiMessage, message);
        const LogCapture quiet;
        sim::DsiNetwork network;
        DsiServiceManager::instance()->serverAppeared(message.interface.name);
        // Declared last and so destroyed first: the thread is joined while the network and the log
        // capture still exist.
        const Flood flood(message);

        for (int round = 0; round < 2000; ++round) {
            const std::unique_ptr<QObject> user(create());
            // No event loop runs here, so calls queued from the other thread reach the user
            // through this line.
            QCoreApplication::sendPostedEvents();
            // The pause runs from 0 to 99 microseconds, so that the deletion meets the flood at
            // varying moments; round 250 waits 50.
            std::this_thread::sleep_for(std::chrono::microseconds(round % 100));
        }
    }
};

KIV_TEST_MAIN(TestDsiLifetime)
#include "tst_dsilifetime.moc"
