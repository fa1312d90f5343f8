#pragma once

#include "platform/most/abstractmostcontroller.h"
#include "services/export.h"
#include "services/metatype.h"

class MostDataStream;

/// Keeps the provisioning of the online speech service, for NetworkPermissionsTracker.
class KIV_SERVICES_EXPORT DummProvisioningController : public AbstractMostController
{
    Q_OBJECT

public:
    /// One setting of one of the vehicle's online services.
    struct PortalAccessDataStatus
    {
        quint16 tag = 0;
        QString service;
        QString entry;
        QString value;

        KIV_RECORD(PortalAccessDataStatus, tag, service, entry, value)
    };

    /// The settings of the online speech service.
    struct Provisioning
    {
        // Not QStringLiteral: its data in a header would be a "unique" symbol, which keeps the
        // library from being unloaded.
        QString name = QLatin1String("unknown"); ///< Plays no part in a comparison.
        bool active = false;
        bool poiActive = false;
        bool msgActive = false;
        bool msgVersion = false;
        bool thirdPartyAlexa = false;
        QString url;
        QString poiProviderName; ///< A URL, like msgProviderName.
        QString msgProviderName;
        QString transfer = QLatin1String("chunked");

        KIV_RECORD(Provisioning, active, poiActive, msgActive, msgVersion, thirdPartyAlexa, url,
                   poiProviderName, msgProviderName, transfer)
    };

    DummProvisioningController();

    const Provisioning &hybridSpeechProvisioning() const { return m_provisioning; }

public Q_SLOTS:
    void enableNotifications();
    /// Takes \a data as the complete set of entries, whatever the position.
    void portalAccessData(quint16 tag, quint8 posY,
                          const QList<DummProvisioningController::PortalAccessDataStatus> &data);
    void provisioningParameters(SenderHandle handle, const QString &provisioningPathValue);

Q_SIGNALS:
    /// hybridSpeechProvisioning() has changed.
    void portalAccessDataChanged();

    // From the bus: each signature is the layout of a payload.
    void
    portalAccessDataChanged(quint16 tag, quint8 posY,
                            const QList<DummProvisioningController::PortalAccessDataStatus> &data);

private:
    Provisioning m_provisioning;
};

KIV_SERVICES_EXPORT MostDataStream &
operator<<(MostDataStream &stream,
           const DummProvisioningController::PortalAccessDataStatus &status);
KIV_SERVICES_EXPORT MostDataStream &
operator>>(MostDataStream &stream, DummProvisioningController::PortalAccessDataStatus &status);
KIV_SERVICES_EXPORT QDebug &
operator<<(QDebug &debug, const DummProvisioningController::PortalAccessDataStatus &status);

KIV_DECLARE_METATYPE(DummProvisioningController::PortalAccessDataStatus)
