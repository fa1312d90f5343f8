// The example host while the car changes around it. The demo covers the day on which nothing does.

#include "examples/host/host.h"
#include "services/most/auxincontrollerfactory.h"
#include "services/network/offboardsynthesizer.h"
#include "services/pimservice.h"
#include "simulator/car.h"
#include "simulator/network/recogniser.h"
#include "support/kivtest.h"

#include <QLoggingCategory>

using namespace test;

namespace {

constexpr int Patience = 60'000;

constexpr const char *Controllers[] = {
    "AmFmTunerController",      "ConnectionMasterController",
    "DabTunerController",       "DataComIpController",
    "DummController",           "DummProvisioningController",
    "KombiInterfaceController", "ManMachineController",
    "MobileOfficeController",   "NavigationInfoController",
    "NavigationStdController",  "SatRadioController",
    "TelephoneController",      "TvTunerController",
    "VehicleController",
};

/// A service that counts the objects of its class that are alive.
class Probe : public QObject
{
    Q_OBJECT

public:
    static inline int alive = 0;

    Probe() { ++alive; }
    ~Probe() override { --alive; }
};

} // namespace

class TestHost : public QObject
{
    Q_OBJECT

    // The registry takes only one host's services, so the tests share them.
    sim::Car m_car;
    std::optional<Host> m_host;

    QByteArray recognition() const
    {
        settle();
        const sim::Recogniser recogniser(m_car.recogniserPort(), "audio");
        (void)QTest::qWaitFor([&] { return recogniser.isFinished(); }, Patience);
        return recogniser.result();
    }

    bool isSpoken() const
    {
        settle();
        auto *synthesizer = the<OffboardSynthesizer>();
        QSignalSpy finished(synthesizer, &OffboardSynthesizer::singleSentenceFinished);
        synthesizer->transcribe("Hello.", m_host->language(), {});
        return (!finished.isEmpty() || finished.wait(Patience)) && finished[0][0] != "";
    }

private Q_SLOTS:
    void initTestCase() { m_host.emplace(m_car.recogniserPort()).start(); }

    void followsTheLanguage()
    {
        QVERIFY(recognition().contains("eng"));
        m_car.manMachine.setLanguage(Language::German);
        QVERIFY(recognition().contains("deu"));
    }

    void comesBackFromATunnel()
    {
        m_car.dataConnection.setAvailability(sim::DataConnectionBlock::NoNet);
        QCOMPARE(recognition(), "");
        QVERIFY(!isSpoken());

        m_car.dataConnection.setAvailability(sim::DataConnectionBlock::Allowed);
        QVERIFY(!recognition().isEmpty());
        QVERIFY(isSpoken());
    }

    void usesANewProxyPassword()
    {
        QVERIFY(isSpoken());

        m_car.world.proxy.requireCredentials("car", "changed");
        m_car.credentials.setProxy("127.0.0.1", m_car.world.proxy.port(), "car", "changed");

        QVERIFY(!recognition().isEmpty());
        QVERIFY(isSpoken());
        QCOMPARE(m_car.world.proxy.requests().last().header("Proxy-Authorization"),
                 "Basic " + QByteArray("car:changed").toBase64());
    }

    void keepsWhatTheRegistryRefuses()
    {
        Probe *first = create<Probe>();
        QCOMPARE(create<Probe>(), first);
        QCOMPARE(Probe::alive, 1);
        QCOMPARE(the<Probe>(), first);

        ServiceFactory::unregisterInstance(first);
        delete first;
    }

    // The last test: the car goes on, and the host hears none of it.
    void leavesTheBusesWhenStopped()
    {
        std::vector<std::unique_ptr<QSignalSpy>> disconnections;
        const auto expectDisconnection = [&](AbstractMostController *controller) {
            QVERIFY(controller);
            disconnections.push_back(
                std::make_unique<QSignalSpy>(controller, &AbstractMostController::disconnected));
        };
        for (const char *className : Controllers)
            expectDisconnection(
                qobject_cast<AbstractMostController *>(ServiceFactory::instanceOf(className)));
        expectDisconnection(the<AuxInControllerFactory>()->controllerByInstance(
            AuxInController::Instance(sim::Car::UsbInstance)));
        settle();
        const Language before = m_host->language();
        QSignalSpy phonebooks(the<PimService>(), &PimService::deviceDataChanged);

        m_host->stop();
        settle();
        for (const auto &disconnected : disconnections)
            QCOMPARE(disconnected->count(), 1);

        m_car.manMachine.setLanguage(before == Language::French ? Language::Italian
                                                                : Language::French);
        m_car.phonebook.setPhonebook(sim::Car::PhoneId + 1, {{1, "Ann", "Other"}});
        settle();
        QCOMPARE(m_host->language(), before);
        QCOMPARE(phonebooks.count(), 0);
    }

    // The services outlive the test's message handler.
    void cleanupTestCase() { QLoggingCategory::setFilterRules("default.debug=false"); }
};

KIV_TEST_MAIN(TestHost)
#include "tst_host.moc"
