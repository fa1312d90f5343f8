#include "services/most/private/networkpermissionstrackermost_p.h"

#include "platform/io/log.h"
#include "services/dsi/dsiconnectivityclient.h"
#include "services/most/datacomipcontroller.h"
#include "services/most/dummcontroller.h"
#include "services/most/dummprovisioningcontroller.h"
#include "services/servicefactory.h"
#include "services/telephoneservice.h"

#include <QUrl>

namespace {

void splitUrl(const QString &text, bool &https, QString &host, quint16 &port, QString &path)
{
    constexpr int HttpPort = 80;
    constexpr int HttpsPort = 443;

    const QUrl url(text, QUrl::TolerantMode);
    https = url.scheme().toLower() == "https";
    host = url.host(QUrl::FullyDecoded);
    port = quint16(url.port(https ? HttpsPort : HttpPort));
    path = url.path(QUrl::FullyDecoded);
}

} // namespace

// Outside the anonymous namespace, so that its line begins with its plain name, as a host's log
// filter expects.
static void reportNetworkDiagnosis()
{
    if (auto *client = ServiceFactory::instanceOf<DsiConnectivityClient>()) {
        kivDebug() << "Requesting for a report of connection problem";
        client->reportHybridSpeechConnectionProblem();
    }
}

NetworkPermissionsTrackerMostPrivate::~NetworkPermissionsTrackerMostPrivate()
{
    NetworkPermissionsTrackerMostPrivate::stop();
}

void NetworkPermissionsTrackerMostPrivate::start()
{
    ServiceFactory::watchForService<DataComIpController>(this, SLOT(attachToServices()));
    ServiceFactory::watchForService<DummProvisioningController>(this, SLOT(attachToServices()));
    ServiceFactory::watchForService<DummController>(this, SLOT(attachToServices()));
    ServiceFactory::watchForService<TelephoneService>(this, SLOT(attachToServices()));
}

void NetworkPermissionsTrackerMostPrivate::stop()
{
    m_dataComIpController = nullptr;
    m_provisioningController = nullptr;
    m_dummController = nullptr;
    m_telephoneService = nullptr;
}

void NetworkPermissionsTrackerMostPrivate::updateCapabilities()
{
    checkCapabilities();
}

bool NetworkPermissionsTrackerMostPrivate::isOffboardTtsAvailable()
{
    return permission.provisioningActive && !permission.msgPath.isEmpty();
}

bool NetworkPermissionsTrackerMostPrivate::isThirdPartyActive()
{
    return permission.thirdPartyActive;
}

/// Makes the registered \a Service the \a source, whose \a signal leads to \a slot.
template<typename Service>
void NetworkPermissionsTrackerMostPrivate::follow(QPointer<Service> &source, const char *signal,
                                                  const char *slot)
{
    Service *registered = ServiceFactory::instanceOf<Service>();
    if (registered == source)
        return;

    detachFromService(source);
    source = registered;
    attachToService(registered);
    if (registered)
        connect(registered, signal, slot, Qt::UniqueConnection);
}

void NetworkPermissionsTrackerMostPrivate::attachToServices()
{
    follow(m_dataComIpController, SIGNAL(accessStatusChanged()), SLOT(updateGrantAccessStatus()));
    follow(m_provisioningController, SIGNAL(portalAccessDataChanged()),
                                            SLOT(updatePortalAccessData()));
    follow(m_dummController,
           SIGNAL(proxyCredentialsChanged(quint16,QList<DummController::Credentials>)),
                  SLOT(updateCredentials()));
    follow(m_telephoneService, SIGNAL(signalQualityChanged()), SLOT(checkCapabilities()));
}

void NetworkPermissionsTrackerMostPrivate::attachToService(QObject *service)
{
    if (service) {
        connect(service, SIGNAL(destroyed(QObject*)), SLOT(detachFromService(QObject*)),
                                                           Qt::UniqueConnection);
    }
}

void NetworkPermissionsTrackerMostPrivate::detachFromService(QObject *service)
{
    // The pointer to a source that is destroyed clears itself.
    if (service)
        service->disconnect(this);
}

void NetworkPermissionsTrackerMostPrivate::checkCapabilities()
{
    quint16 bits = 0;
    if (hasUsableConnection())
        bits |= NetworkPermissionsTracker::DataConnection;
    if (permission.poiActive && !permission.poiPath.isEmpty() && isZoqLanguage(language))
        bits |= NetworkPermissionsTracker::PoiService;
    // It is the main URL that counts here, not msgPath; hosts may rely on that.
    if (permission.msgActive && !permission.urlPath.isEmpty())
        bits |= NetworkPermissionsTracker::MsgService;
    if (permission.provisioningActive && !permission.urlPath.isEmpty() && isNluLanguage(language))
        bits |= NetworkPermissionsTracker::SpeechService;
    if (bits == capabilities)
        return;

    kivDebug() << "Capabilities: old" << capabilities << "; new" << bits;
    reportNetworkDiagnosis();
    capabilities = bits;
    emit q_ptr->capabilitiesChanged(bits);
}

void NetworkPermissionsTrackerMostPrivate::updateGrantAccessStatus()
{
    kivDebug();
    if (!m_dataComIpController)
        return;

    const DataComIpController::GrantAccessStatus status = m_dataComIpController->accessStatus();
    checkCapabilities();
    // A slot of the host may have stopped the tracker meanwhile.
    if (!m_dataComIpController || status.availabilityOfAccess != DataComIpController::Allowed)
        return;

    if (status.accessStateData == DataComIpController::Denied)
        m_dataComIpController->requestGrantAccess();
    else if (status.accessStateData == DataComIpController::Granted)
        takePortRange(status.outgoingPortRange, Q_FUNC_INFO);
}

void NetworkPermissionsTrackerMostPrivate::updatePortalAccessData()
{
    kivDebug();
    if (!m_provisioningController)
        return;

    const auto provisioning = m_provisioningController->hybridSpeechProvisioning();
    NetworkPermission &p = permission;
    p.provisioningActive = provisioning.active;
    p.poiActive = provisioning.poiActive;
    p.msgActive = provisioning.msgActive;
    p.msgVersion = provisioning.msgVersion;
    splitUrl(provisioning.url, p.urlHttps, p.urlHost, p.urlPort, p.urlPath);
    splitUrl(provisioning.poiProviderName, p.poiHttps, p.poiHost, p.poiPort, p.poiPath);

    kivDebug() << "third party provisioning flag is" << provisioning.thirdPartyAlexa;
    if (p.thirdPartyActive != provisioning.thirdPartyAlexa) {
        p.thirdPartyActive = provisioning.thirdPartyAlexa;
        kivDebug() << "third party provisioning changed: " << p.thirdPartyActive;
        emit q_ptr->thirdPartyPermissionChanged(p.thirdPartyActive);
    }

    splitUrl(provisioning.msgProviderName, p.msgHttps, p.msgHost, p.msgPort, p.msgPath);
    m_portalDataReady = true;
    checkCapabilities();
    checkPermission(permission);
}

void NetworkPermissionsTrackerMostPrivate::updateCredentials()
{
    kivDebug();
    if (!m_dataComIpController || !m_dummController)
        return;

    // No valid credentials bear the number 0, which a grant without a proxy names.
    const DummController::Credentials credentials =
        m_dummController->proxyCredentials(m_dataComIpController->accessStatus().proxyNumber);
    if (!credentials.isValid())
        return;

    permission.proxyAddress = credentials.ipAddress;
    permission.proxyPort = credentials.port;
    permission.proxyUserName = credentials.userName;
    permission.proxyPassword = credentials.userPassword;
    m_credentialsReady = true;
    checkPermission(permission);
}

bool NetworkPermissionsTrackerMostPrivate::hasUsableConnection() const
{
    return m_dataComIpController && m_dataComIpController->hasNetworkConnection()
           && m_telephoneService && m_telephoneService->hasNetworkConnection();
}

void NetworkPermissionsTrackerMostPrivate::checkPermission(const NetworkPermission &current) const
{
    if (m_credentialsReady && m_grantReady && m_portalDataReady)
        emit q_ptr->permissionAvailable(current);
}

void NetworkPermissionsTrackerMostPrivate::takePortRange(const QString &range,
                                                         const char *signature)
{
    const QStringList ports = range.split('-', Qt::KeepEmptyParts);
    if (ports.size() != 2) {
        kivCriticalIn(signature) << "Invalid outgoing port range" << ports;
        return;
    }

    permission.outgoingPortLow = ports.first().toUShort();
    permission.outgoingPortHigh = ports.last().toUShort();
    m_grantReady = true;
    if (!m_credentialsReady)
        updateCredentials();
    checkPermission(permission);
}
