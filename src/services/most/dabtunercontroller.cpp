/*
 * Keeps a copy of the tuner's service list and searches it by name. Connecting subscribes to the
 * list, updateServices() merges each report into the copy, and servicesChanged() follows if the
 * merge reports a change.
 */
#include "services/most/dabtunercontroller.h"

#include "services/most/private/positionedlist_p.h"
#include "services/most/streamables/recordstreams_p.h"

namespace {

constexpr MostBlock Block = {0x43, 2};

enum FunctionId : quint16 { ServicesList = 0xC0A };

} // namespace

DabTunerController::DabTunerController()
    : AbstractMostController(Block.fblockId, Block.instanceId, false, 0, 0)
{
    kiv::registerMostRecord<DabService>("DabService");
    addMostProperty(ServicesList, "servicesList");

    connect(this, SIGNAL(connected(quint16)), SLOT(subscribeToDeviceProperties()));
    connect(this, SIGNAL(servicesListChanged(ushort,uchar,QList<DabService>)),
                         SLOT(updateServices(ushort,uchar,QList<DabService>)));
}

QList<DabService> DabTunerController::findServiceByName(const QString &name) const
{
    // Without this, an empty name would match the services that have no long name.
    if (name.isEmpty())
        return {};

    const QString wanted = name.toLower();
    QList<DabService> found;
    for (const DabService &service : m_services) {
        // Several services can share a name, so the search goes on after a match and keeps the
        // order of the list.
        if (service.serviceLongName.toLower() == wanted)
            found.append(service);
    }
    return found;
}

void DabTunerController::subscribeToDeviceProperties()
{
    setNotificationEnabled(ServicesList, true);
}

void DabTunerController::updateServices(ushort index, uchar, QList<DabService> receivedServices)
{
    // Just a whole list is trimmed here, in the slot's own copy of the argument; a partial one is
    // merged as received.
    if (index == kiv::WholeList)
        kiv::dropEndRecord(receivedServices, &DabService::index);
    if (kiv::mergeInto(m_services, index, receivedServices, {}, Q_FUNC_INFO))
        emit servicesChanged();
}
