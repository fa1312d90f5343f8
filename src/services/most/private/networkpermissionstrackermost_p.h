#pragma once

#include "services/private/networkpermissionstracker_p.h"

#include <QPointer>

class DataComIpController;
class DummController;
class DummProvisioningController;
class TelephoneService;

/// Backs NetworkPermissionsTracker with the registered controllers and the TelephoneService.
class NetworkPermissionsTrackerMostPrivate : public QObject, public NetworkPermissionsTrackerPrivate
{
    Q_OBJECT

public:
    ~NetworkPermissionsTrackerMostPrivate() override;

    void start() override;
    void stop() override;
    void updateCapabilities() override;
    bool isOffboardTtsAvailable() override;
    bool isThirdPartyActive() override;

private Q_SLOTS:
    void attachToServices();
    void attachToService(QObject *service);
    void detachFromService(QObject *service);
    void checkCapabilities();
    void updateGrantAccessStatus();
    void updatePortalAccessData();
    void updateCredentials();

private:
    template<typename Service>
    void follow(QPointer<Service> &source, const char *signal, const char *slot);

    bool hasUsableConnection() const;
    void checkPermission(const NetworkPermission &current) const;
    /// A range that is not one is logged under the \a signature of the grant's reaction.
    void takePortRange(const QString &range, const char *signature);

    QPointer<DataComIpController> m_dataComIpController;
    QPointer<DummProvisioningController> m_provisioningController;
    QPointer<DummController> m_dummController;
    QPointer<TelephoneService> m_telephoneService;

    // Which parts of the permission have ever been filled.
    bool m_portalDataReady = false;
    bool m_grantReady = false;
    bool m_credentialsReady = false;
};
