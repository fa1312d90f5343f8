#pragma once

#include "platform/language/language.h"
#include "platform/records/networkpermission.h"
#include "services/export.h"

#include <QObject>

#include <memory>

class NetworkPermissionsTrackerPrivate;

/// Whether and how the vehicle may go online. Use it on its own thread.
///
/// It follows the DataComIpController, DummProvisioningController, DummController and
/// TelephoneService that the host registers. It learns only from their changes, so start() it
/// before they hear from the bus.
class KIV_SERVICES_EXPORT NetworkPermissionsTracker : public QObject
{
    Q_OBJECT

public:
    /// The bits of currentCapabilities(). Those of the services do not depend on DataConnection.
    enum Capability : quint16 {
        DataConnection = 0x1, ///< Online traffic may be sent at all.
        PoiService = 0x2,     ///< Provisioned, and serves the current language.
        MsgService = 0x4,     ///< Provisioned.
        SpeechService = 0x8,  ///< Provisioned, and serves the current language.
    };

    NetworkPermissionsTracker();
    ~NetworkPermissionsTracker() override;

    quint16 currentCapabilities() const;
    /// What is known so far. It is complete once permissionAvailable() has been emitted.
    const NetworkPermission &permission() const;

    /// Takes effect at once: capabilitiesChanged() may be emitted during the call.
    void setLanguage(Language language);
    /// Works the capabilities out anew.
    void updateCapabilities();

    bool isOffboardTtsActive();
    bool isThirdPartyActive();

public Q_SLOTS:
    void start();
    /// Forgets the sources. The last permission and capabilities stay readable.
    void stop();

Q_SIGNALS:
    /// Grant, provisioning and proxy credentials are all known, or one of them came again.
    void permissionAvailable(const NetworkPermission &permission) const;
    void capabilitiesChanged(quint16 capabilities);
    void thirdPartyPermissionChanged(bool active);

private:
    const std::unique_ptr<NetworkPermissionsTrackerPrivate> d;
};
