// The example host returns from main without cleaning up, while every service is registered, the
// TLS connections are open, and requests are outstanding. The registry deletes the services when
// the application object is gone, in the order of a hash; the sanitizers watch it do so.

#include "examples/host/host.h"
#include "services/network/offboardsynthesizer.h"
#include "services/network/pttstatistics.h"
#include "services/networkpermissionstracker.h"
#include "services/pimservice.h"
#include "simulator/car.h"
#include "simulator/network/recogniser.h"
#include "support/kivtest.h"

#include <QLoggingCategory>

namespace {

// The whole run takes under 3.5 s under qemu-arm, and under 1 s with the sanitizers.
constexpr int Patience = 10'000;

constexpr const char *Services[] = {
    "AmFmTunerController",
    "AuxInControllerFactory",
    "ConnectionMasterController",
    "DabTunerController",
    "DataComIpController",
    "DialogStatusService",
    "DsiConnectivityClient",
    "DsiDynVocabPimClient",
    "DsiSpeechInfoClient",
    "DummController",
    "DummProvisioningController",
    "EntertainmentService",
    "HotlineDownloader",
    "HotlineService",
    "KombiInterfaceController",
    "LanguageListDownloader",
    "ManMachineController",
    "MobileOfficeController",
    "NavigationInfoController",
    "NavigationProxy",
    "NavigationStdController",
    "NetworkPermissionsTracker",
    "OffboardServices",
    "OffboardSynthesizer",
    "Persistency",
    "PimService",
    "PttStatistics",
    "RadioService",
    "SatRadioController",
    "SpeechProxy",
    "SttAccountInfoDownloader",
    "TelephoneController",
    "TelephoneService",
    "ThirdPartyKeywordsDownloader",
    "TvTunerController",
    "VehicleController",
};

int livingServices = 0;

void expectDeletion(const char *className)
{
    const QObject *service = ServiceFactory::instanceOf(className);
    if (!service)
        qFatal("The host has not registered a %s", className);
    ++livingServices;
    QObject::connect(service, &QObject::destroyed, [] { --livingServices; });
}

void checkAtExit()
{
    if (livingServices != 0)
        qFatal("%d services were not deleted exactly once", livingServices);
}

void waitForRequests(const sim::Backend &backend, int count)
{
    if (!QTest::qWaitFor([&] { return backend.requests().size() >= count; }, Patience))
        qFatal("The backend has got %d requests of %d within %d s", backend.requests().size(),
               count, Patience / 1000);
}

} // namespace

int main(int argc, char **argv)
{
    // Before the registry exists, so that it runs after the registry's end.
    atexit(checkAtExit);
    QLoggingCategory::setFilterRules("default.debug=true");

    // The car outlasts the application, so it is the library that has to end the connections.
    std::optional<sim::Car> car;
    const QCoreApplication application(argc, argv);
    car.emplace();
    sim::Backend &backend = car->world.backend;
    backend.setHandler([](const sim::Request &) { return sim::Reply::ok("late").stalledAt(-2); });

    Host host(car->recogniserPort());
    int permissions = 0;
    const QMetaObject::Connection counter =
        QObject::connect(the<NetworkPermissionsTracker>(),
                         &NetworkPermissionsTracker::permissionAvailable, [&] { ++permissions; });
    host.start();
    if (!QTest::qWaitFor([&] { return permissions > 0; }, Patience))
        qFatal("The tracker published no network permission within %d s", Patience / 1000);
    QObject::disconnect(counter);

    constexpr int Downloads = 4;
    waitForRequests(backend, Downloads);
    for (const char *className : Services)
        expectDeletion(className);

    const sim::Recogniser recogniser(car->recogniserPort(), "audio");
    the<PttStatistics>()->sendRequest(true);
    waitForRequests(backend, Downloads + 2);
    the<OffboardSynthesizer>()->transcribe("One. Two.", host.language(), {});
    waitForRequests(backend, Downloads + 3);

    // The DSI thread and the event queue are left with work, too.
    the<PimService>()->loadDeviceData(sim::Car::PhoneId);
    car->persistency.collect();
    car->manMachine.setLanguage(Language::German);

    return backend.openConnections() == Downloads + 3 ? EXIT_SUCCESS : EXIT_FAILURE;
}
