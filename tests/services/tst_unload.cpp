// A host that registers its services and returns from main without cleaning up. The registry
// deletes them when the application object is already gone; the sanitizers watch it do so.

#include "platform/dsi/dsiservicemanager.h"
#include "platform/most/mostservicemanager.h"
#include "services/dialogstatusservice.h"
#include "services/dsi/dsispeechinfoclient.h"
#include "services/entertainmentservice.h"
#include "services/most/auxincontrollerfactory.h"
#include "services/most/datacomipcontroller.h"
#include "services/most/telephonecontroller.h"
#include "services/network/hotlinedownloader.h"
#include "services/network/pttstatistics.h"
#include "services/network/thirdpartykeywordsdownloader.h"
#include "services/networkpermissionstracker.h"
#include "services/telephoneservice.h"
#include "simulator/dsi/dsinetwork.h"
#include "simulator/most/telephoneblock.h"
#include "support/kivtest.h"

#include <QTimer>

namespace {

int livingServices = 0;

void expectDeletion(QObject *service)
{
    ++livingServices;
    QObject::connect(service, &QObject::destroyed, [] {
        --livingServices;
        ServiceFactory::instanceOf("TelephoneService");
    });
}

template<typename T>
T *registered(T *service)
{
    expectDeletion(service);
    ServiceFactory::registerInstance(service);
    return service;
}

void checkAtExit()
{
    if (livingServices != 0)
        qFatal("%d services were not deleted exactly once", livingServices);
}

} // namespace

int main(int argc, char **argv)
{
    // Before the registry exists, so that it runs after the registry's end.
    atexit(checkAtExit);

    QCoreApplication application(argc, argv);
    sim::MostBus bus;
    const sim::TelephoneBlock block(bus);
    const sim::DsiNetwork network;

    auto *telephone = registered(new TelephoneService);
    MostServiceManager::instance()->add(registered(new TelephoneController));
    registered(new DialogStatusService)->setStatus(DialogStatusService::Status(1));
    registered(new QTimer(telephone));
    registered(new QObject(&application));
    registered(new EntertainmentService);
    DsiServiceManager::instance()->add(registered(new DsiSpeechInfoClient));
    registered(new NetworkPermissionsTracker)->start();
    MostServiceManager::instance()->add(registered(new DataComIpController));
    registered(new OffboardServices);
    registered(new PttStatistics)->sendRequest(true);
    registered(new ThirdPartyKeywordsDownloader)->startDownload();
    registered(new HotlineDownloader)->timeOut();
    auto *auxIn = registered(new AuxInControllerFactory);
    auxIn->createAuxInControllers();
    test::settle();

    // One set of controllers is withdrawn after the last event, and one is left to the registry.
    expectDeletion(auxIn->controllerByInstance(AuxInController::Usb1));
    auxIn->destroyAuxInControllers();
    auxIn->createAuxInControllers();
    expectDeletion(auxIn->controllerByInstance(AuxInController::Usb1));

    return telephone->hasNetworkConnection() ? EXIT_SUCCESS : EXIT_FAILURE;
}
