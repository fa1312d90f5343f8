#include "services/most/dummprovisioningcontroller.h"

#include "platform/io/log.h"
#include "services/most/streamables/recordstreams_p.h"

namespace {

constexpr MostBlock Block = {0xDD, 3};

enum FunctionId : quint16 { PortalAccessData = 0xC50 };

constexpr char SpeechService[] = "speech2text";

void applyEntry(DummProvisioningController::Provisioning &provisioning, const QString &key,
                const QString &value)
{
    const bool isOne = value.toInt() == 1;
    // Two of the flags are also provisioned like a version, as "1.0".
    const bool isVersionOne = isOne || value.toFloat() == 1.0F;

    if (key == "active")
        provisioning.active = isOne;
    else if (key == "poi_active")
        provisioning.poiActive = isOne;
    else if (key == "msg_active")
        provisioning.msgActive = isOne;
    else if (key == "msg_version")
        provisioning.msgVersion = isVersionOne;
    else if (key == "third_party_alexa")
        provisioning.thirdPartyAlexa = isVersionOne;
    else if (key == "url")
        provisioning.url = value;
    else if (key == "poi_providername")
        provisioning.poiProviderName = value;
    else if (key == "msg_providername")
        provisioning.msgProviderName = value;
    else if (key == "transfer")
        provisioning.transfer = value;
}

} // namespace

DummProvisioningController::DummProvisioningController()
    : AbstractMostController(Block.fblockId, Block.instanceId, false, 0, 0)
{
    kiv::registerMostRecord<PortalAccessDataStatus>(
        "DummProvisioningController::PortalAccessDataStatus");
    addMostProperty(PortalAccessData, "portalAccessData");

    connect(this, SIGNAL(connected(quint16)), SLOT(enableNotifications()));
    connect(this,
            SIGNAL(portalAccessDataChanged(quint16,quint8,QList<DummProvisioningController::PortalAccessDataStatus>)),
                   SLOT(portalAccessData(quint16,quint8,QList<DummProvisioningController::PortalAccessDataStatus>)));
}

void DummProvisioningController::enableNotifications()
{
    setNotificationEnabled(PortalAccessData, true);
}

void DummProvisioningController::portalAccessData(quint16, quint8,
                                                  const QList<PortalAccessDataStatus> &data)
{
    Provisioning provisioning;
    for (const PortalAccessDataStatus &status : data) {
        if (status.service == SpeechService) {
            provisioning.name = status.service;
            applyEntry(provisioning, status.entry, status.value);
        }
    }
    if (provisioning == m_provisioning)
        return;

    for (const PortalAccessDataStatus &status : data) {
        if (status.service == SpeechService)
            kivDebug() << "PortalAccessDataStatus" << status;
    }
    m_provisioning = provisioning;
    emit portalAccessDataChanged();
}

void DummProvisioningController::provisioningParameters(SenderHandle handle,
                                                        const QString &provisioningPathValue)
{
    kivDebug() << handle << provisioningPathValue;
}

MostDataStream &operator<<(MostDataStream &stream,
                           const DummProvisioningController::PortalAccessDataStatus &status)
{
    return kiv::writeFields(stream, status.fields());
}

MostDataStream &operator>>(MostDataStream &stream,
                           DummProvisioningController::PortalAccessDataStatus &status)
{
    return kiv::readFields(stream, status.fields());
}

QDebug &operator<<(QDebug &debug, const DummProvisioningController::PortalAccessDataStatus &status)
{
    const QDebugStateSaver saver(debug);
    return debug.nospace() << " { Entry: " << status.entry << "; Value: " << status.value << " }";
}
