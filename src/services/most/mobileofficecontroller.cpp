#include "services/most/mobileofficecontroller.h"

#include "platform/io/log.h"
#include "services/most/private/positionedlist_p.h"
#include "services/most/streamables/recordstreams_p.h"

namespace {

constexpr MostBlock Block = {0x51, 1};

enum FunctionId : quint16 { DeviceMapsList = 0xD0A, CallsList = 0xD75 };

} // namespace

MobileOfficeController::MobileOfficeController()
    : AbstractMostController(Block.fblockId, Block.instanceId, false, 0, 0)
{
    kiv::registerMostRecord<DeviceMap>("DeviceMap");
    kiv::registerMostRecord<Call>("Call");

    connect(this, SIGNAL(connected(quint16)), SLOT(enableNotifications()));
    connect(this, SIGNAL(connected(quint16)), SLOT(initializeConnections()));

    addMostProperty(DeviceMapsList, "deviceMapsList");
    addMostProperty(CallsList, "callsList");
}

void MobileOfficeController::enableNotifications()
{
    setNotificationEnabled(DeviceMapsList, true);
    setNotificationEnabled(CallsList, true);
}

void MobileOfficeController::initializeConnections()
{
    connect(this, SIGNAL(deviceMapsListChanged(quint16,QList<DeviceMap>)),
                         SLOT(updateDeviceMapsList(quint16,QList<DeviceMap>)),
                              Qt::UniqueConnection);
    connect(this, SIGNAL(callsListChanged(quint16,quint8,QList<Call>)),
                         SLOT(updateAllCalls(quint16,quint8,QList<Call>)), Qt::UniqueConnection);
}

void MobileOfficeController::updateDeviceMapsList(quint16 position, QList<DeviceMap> maps)
{
    if (position != kiv::WholeList)
        return;

    const QList<DeviceMap> previous = std::exchange(m_deviceMaps, maps);
    const kiv::RecordSet before(previous);
    const kiv::RecordSet now(maps);
    for (const DeviceMap &map : qAsConst(maps)) {
        if (!before.contains(map))
            emit deviceAdded(map);
        m_deviceAddresses.insert(map.id, map.bluetoothAddress);
        kivDebug() << map.id << map.bluetoothAddress.toHex();
    }
    for (const DeviceMap &map : previous) {
        if (!now.contains(map))
            emit deviceRemoved(map);
    }
    addBluetoothAddressForCallList();
}

void MobileOfficeController::updateAllCalls(quint16 row, quint8, QList<Call> calls)
{
    if (row != kiv::WholeList)
        return;

    kiv::dropEndRecord(calls, &Call::id);
    if (kiv::mergeInto(m_pendingCalls, row, calls))
        addBluetoothAddressForCallList();
}

void MobileOfficeController::addBluetoothAddressForCallList()
{
    kivDebug();
    m_calls.clear();
    for (Call &call : std::exchange(m_pendingCalls, {})) {
        if (!call.bluetoothAddress.isEmpty() || !m_deviceAddresses.contains(call.deviceId)) {
            m_pendingCalls.append(call);
            continue;
        }
        call.bluetoothAddress = m_deviceAddresses.value(call.deviceId);
        kivDebug() << "Insert BT" << call.bluetoothAddress.toHex() << " from device"
                   << call.deviceId << "; call:" << call.name << call.id;
        m_calls.append(call);
    }
    if (!m_calls.isEmpty())
        emit callsUpdated();
}
