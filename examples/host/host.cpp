#include "host.h"

#include "platform/dsi/dsiservicemanager.h"
#include "platform/most/mostservicemanager.h"
#include "services/dialogstatusservice.h"
#include "services/dsi/dsiconnectivityclient.h"
#include "services/dsi/dsidynvocabpimclient.h"
#include "services/dsi/dsispeechinfoclient.h"
#include "services/dsi/navigationproxy.h"
#include "services/entertainmentservice.h"
#include "services/hotlineservice.h"
#include "services/most/amfmtunercontroller.h"
#include "services/most/auxincontrollerfactory.h"
#include "services/most/connectionmastercontroller.h"
#include "services/most/dabtunercontroller.h"
#include "services/most/datacomipcontroller.h"
#include "services/most/dummcontroller.h"
#include "services/most/dummprovisioningcontroller.h"
#include "services/most/kombiinterfacecontroller.h"
#include "services/most/manmachinecontroller.h"
#include "services/most/mobileofficecontroller.h"
#include "services/most/navigationinfocontroller.h"
#include "services/most/navigationstdcontroller.h"
#include "services/most/satradiocontroller.h"
#include "services/most/telephonecontroller.h"
#include "services/most/tvtunercontroller.h"
#include "services/most/vehiclecontroller.h"
#include "services/network/hotlinedownloader.h"
#include "services/network/languagelistdownloader.h"
#include "services/network/offboardservices.h"
#include "services/network/offboardsynthesizer.h"
#include "services/network/pttstatistics.h"
#include "services/network/speechproxy.h"
#include "services/network/sttaccountinfodownloader.h"
#include "services/network/thirdpartykeywordsdownloader.h"
#include "services/networkpermissionstracker.h"
#include "services/persistency/persistency.h"
#include "services/pimservice.h"
#include "services/radioservice.h"
#include "services/systemsettings.h"
#include "services/telephoneservice.h"

Host::Host(quint16 recogniserPort)
{
    // The services find each other through the registry, so they may come in any order.

    // What the dialog talks to.
    create<DialogStatusService>();
    create<EntertainmentService>();
    create<HotlineService>();
    create<NetworkPermissionsTracker>();
    create<Persistency>(Persistency::Speech);
    create<PimService>();
    create<RadioService>();
    create<TelephoneService>();

    // The way to the online backend, and its users.
    create<OffboardServices>();
    create<HotlineDownloader>();
    create<LanguageListDownloader>();
    create<OffboardSynthesizer>();
    create<PttStatistics>();
    create<SpeechProxy>();
    create<SttAccountInfoDownloader>();

    // The function blocks on the MOST bus.
    create<AuxInControllerFactory>();
    m_controllers = {
        create<AmFmTunerController>(),      create<ConnectionMasterController>(),
        create<DabTunerController>(),       create<DataComIpController>(),
        create<DummController>(),           create<DummProvisioningController>(),
        create<KombiInterfaceController>(), create<ManMachineController>(),
        create<MobileOfficeController>(),   create<NavigationInfoController>(),
        create<NavigationStdController>(),  create<SatRadioController>(),
        create<TelephoneController>(),      create<TvTunerController>(),
        create<VehicleController>(),
    };

    // The head unit's other components, over DSI.
    create<DsiConnectivityClient>();
    create<DsiDynVocabPimClient>();
    create<DsiSpeechInfoClient>();
    create<NavigationProxy>();

    connectPermission();
    connectToken();
    connectSpeechProxy(recogniserPort);
    connectThirdParty();
    connectVocabularies();
}

void Host::start()
{
    // The tracker learns of a source only from its next change, so it starts before they do.
    the<NetworkPermissionsTracker>()->start();

    for (AbstractMostController *controller : qAsConst(m_controllers))
        MostServiceManager::instance()->add(controller);
    the<AuxInControllerFactory>()->createAuxInControllers();

    // NavigationProxy, Persistency and DialogStatusService have joined by themselves.
    DsiServiceManager::instance()->add(the<DsiConnectivityClient>());
    DsiServiceManager::instance()->add(the<DsiDynVocabPimClient>());
    DsiServiceManager::instance()->add(the<DsiSpeechInfoClient>());

    // The downloads that are due wait until the car is online.
    the<HotlineDownloader>()->initialize();
    the<LanguageListDownloader>()->initialize();
    the<SttAccountInfoDownloader>()->initialize();
    the<OffboardSynthesizer>()->initialize();
}

void Host::stop()
{
    // They were joined by start(), or by themselves, as NavigationProxy is.
    for (AbstractMostController *controller : qAsConst(m_controllers))
        MostServiceManager::instance()->remove(controller);
    the<AuxInControllerFactory>()->destroyAuxInControllers();

    // Null only while the process exits, when the clients have left by themselves.
    if (DsiServiceManager *dsi = DsiServiceManager::instance()) {
        dsi->remove(the<DsiConnectivityClient>());
        dsi->remove(the<DsiDynVocabPimClient>());
        dsi->remove(the<DsiSpeechInfoClient>());
        dsi->remove(the<NavigationProxy>());
    }
}

/// Whether and how the car may go online. Some services are offered only in some languages.
void Host::connectPermission()
{
    connect(the<NetworkPermissionsTracker>(), &NetworkPermissionsTracker::permissionAvailable, this,
            &Host::setPermission);
    connect(the<ManMachineController>(), &ManMachineController::currentLanguageChanged, this,
            [this](quint8 id) { setLanguage(Language(id)); });
}

/// How the car names itself to the backend. Nothing is sent before both VINs are known.
void Host::connectToken()
{
    auto *vehicle = the<VehicleController>();
    auto *offboard = the<OffboardServices>();
    const QByteArray version = SystemSettings::headUnitVersion();
    const QByteArray branch = SystemSettings::branchVersion(version);

    // The long VIN was announced by the controller's constructor, when nobody could listen yet.
    offboard->setTokenWithLongVin(vehicle->longVinNumber(), vehicle->isLongVinFaked(), version,
                                  branch);
    connect(vehicle, &VehicleController::shortVinAvailable, offboard,
            [=](const QByteArray &vin) { offboard->setTokenWithShortVin(vin, version, branch); });
}

void Host::connectSpeechProxy(quint16 recogniserPort)
{
    the<SpeechProxy>()->setListeningPort(recogniserPort);

    // The proxy has made its own connection to this signal before, so it has its client by then.
    connect(the<OffboardServices>(), &OffboardServices::newConnectionAvailable, this,
            &Host::updateSpeechProxy);
    connect(the<NetworkPermissionsTracker>(), &NetworkPermissionsTracker::capabilitiesChanged, this,
            &Host::updateSpeechProxy);
}

void Host::connectThirdParty()
{
    const auto *tracker = the<NetworkPermissionsTracker>();
    connect(tracker, &NetworkPermissionsTracker::thirdPartyPermissionChanged, this,
            &Host::createKeywordsDownloader);
    connect(tracker, &NetworkPermissionsTracker::capabilitiesChanged, this,
            &Host::createKeywordsDownloader);
}

/// Phonebooks, catalogues and hotlines are announced, and loaded only when the host asks.
void Host::connectVocabularies()
{
    connect(the<PimService>(), &PimService::deviceDataChanged, the<PimService>(),
            &PimService::loadDeviceData);
    connect(the<EntertainmentService>(), &EntertainmentService::deviceDataChanged,
            the<EntertainmentService>(), &EntertainmentService::loadDeviceData);
    connect(the<HotlineDownloader>(), &HotlineDownloader::fileAvailable, the<HotlineService>(),
            &HotlineService::generateContactList);
}

void Host::setPermission(const NetworkPermission &permission)
{
    auto *offboard = the<OffboardServices>();

    // A client keeps the proxy, the password and the port that it was created with. Its user asks
    // for a new one when it is gone.
    if (std::exchange(m_permission, permission) != permission) {
        for (int number = 0; number <= OffboardServices::ThirdKeywords; ++number)
            offboard->cleanConnection(OffboardServices::Application(number));
    }
    offboard->setConnectionDetails(permission);
}

void Host::setLanguage(Language language)
{
    m_language = language;
    the<SpeechProxy>()->setLanguage(language);
    the<SpeechProxy>()->setDictationLanguage(language);
    the<NetworkPermissionsTracker>()->setLanguage(language);
}

/// This downloader starts in its constructor, and warns if it cannot. So it is created only when
/// the third party voice service can be reached; ServiceFactory::watchForService() tells when.
void Host::createKeywordsDownloader()
{
    auto *tracker = the<NetworkPermissionsTracker>();
    const bool isOnline =
        tracker->currentCapabilities() & NetworkPermissionsTracker::DataConnection;
    if (isOnline && tracker->isThirdPartyActive() && !the<ThirdPartyKeywordsDownloader>())
        create<ThirdPartyKeywordsDownloader>();
}

/// Unlike the other online services, the proxy leaves it to the host to follow the tracker.
void Host::updateSpeechProxy()
{
    constexpr quint16 Needed =
        NetworkPermissionsTracker::DataConnection | NetworkPermissionsTracker::SpeechService;

    auto *proxy = the<SpeechProxy>();
    if ((the<NetworkPermissionsTracker>()->currentCapabilities() & Needed) != Needed) {
        proxy->disable();
        return;
    }
    proxy->setSpeechUrl(
        the<OffboardServices>()->createRequestUrl(OffboardServices::SpeechRecognition));
    proxy->enable();
}
