#pragma once

#include "platform/records/record.h"

#include <QByteArray>

/// A phone that is connected to the head unit, and the id under which its calls are listed.
struct DeviceMap
{
    QByteArray bluetoothAddress; ///< Six bytes.
    quint32 origin = 0;
    quint8 id = 0;

    KIV_RECORD(DeviceMap, bluetoothAddress, origin, id)
};
