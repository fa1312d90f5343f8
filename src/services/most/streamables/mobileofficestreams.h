#pragma once

#include "platform/most/mostdatastream.h"
#include "platform/records/call.h"
#include "platform/records/devicemap.h"
#include "services/export.h"
#include "services/metatype.h"

#include <QMetaType>

// The records of the mobile office, on the bus and in the log.

/// Cuts the address to six bytes, or fills it up with zeros.
KIV_SERVICES_EXPORT MostDataStream &operator<<(MostDataStream &stream, const DeviceMap &map);
KIV_SERVICES_EXPORT MostDataStream &operator>>(MostDataStream &stream, DeviceMap &map);
KIV_SERVICES_EXPORT QDebug &operator<<(QDebug &debug, const DeviceMap &map);

KIV_SERVICES_EXPORT MostDataStream &operator<<(MostDataStream &stream, const Call &call);
/// The year has two digits on the bus, and counts from 2000.
KIV_SERVICES_EXPORT MostDataStream &operator>>(MostDataStream &stream, Call &call);
KIV_SERVICES_EXPORT QDebug &operator<<(QDebug &debug, const Call &call);

KIV_DECLARE_METATYPE(DeviceMap)
KIV_DECLARE_METATYPE(Call)
