#pragma once

#include "platform/most/abstractmostcontroller.h"
#include "services/export.h"
#include "services/most/streamables/mobileofficestreams.h"

#include <QMap>

/// Follows the connected phones and the call list, and gives each call the Bluetooth address of
/// the phone that it was made on. A call waits until its phone is known.
class KIV_SERVICES_EXPORT MobileOfficeController : public AbstractMostController
{
    Q_OBJECT

public:
    MobileOfficeController();

    const QList<DeviceMap> &deviceMaps() const { return m_deviceMaps; }

    /// The calls that got their address last, and no earlier ones. Any list of phones starts this
    /// anew, so read them on callsUpdated().
    const QList<Call> &calls() const { return m_calls; }

public Q_SLOTS:
    void enableNotifications();
    void initializeConnections();

    // These take whole lists only.
    void updateDeviceMapsList(quint16 position, QList<DeviceMap> maps);
    void updateAllCalls(quint16 row, quint8 pos, QList<Call> calls);

    void addBluetoothAddressForCallList();

Q_SIGNALS:
    void deviceAdded(const DeviceMap &map);
    void deviceRemoved(const DeviceMap &map);
    void callsUpdated();

    // From the bus: each signature is the layout of a payload.

    void deviceMapsListChanged(quint16 position, const QList<DeviceMap> &maps);
    void callsListChanged(quint16 row, quint8 pos, const QList<Call> &calls);

private:
    QList<DeviceMap> m_deviceMaps;
    QList<Call> m_calls;
    QList<Call> m_pendingCalls;
    /// By device id. A phone that has left stays here, as its calls may still be listed.
    QMap<int, QByteArray> m_deviceAddresses;
};
