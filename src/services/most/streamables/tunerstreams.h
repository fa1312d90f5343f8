#pragma once

#include "platform/most/mostdatastream.h"
#include "platform/records/dabservice.h"
#include "platform/records/satelliteradio.h"
#include "platform/records/waveband.h"
#include "services/export.h"
#include "services/metatype.h"

#include <QMetaType>

// The records of the radio tuners, on the bus and in the log.

KIV_SERVICES_EXPORT MostDataStream &operator<<(MostDataStream &stream, const WaveBand &station);
KIV_SERVICES_EXPORT MostDataStream &operator>>(MostDataStream &stream, WaveBand &station);
KIV_SERVICES_EXPORT QDebug &operator<<(QDebug &debug, const WaveBand &station);

KIV_SERVICES_EXPORT MostDataStream &operator<<(MostDataStream &stream, const DabService &service);
KIV_SERVICES_EXPORT MostDataStream &operator>>(MostDataStream &stream, DabService &service);
KIV_SERVICES_EXPORT QDebug &operator<<(QDebug &debug, const DabService &service);

/// Writes the first 127 category ids, which is all that their count byte can tell.
KIV_SERVICES_EXPORT MostDataStream &operator<<(MostDataStream &stream,
                                               const SatelliteRadioChannel &channel);
/// Leaves out the category id 0, which stands for none.
KIV_SERVICES_EXPORT MostDataStream &operator>>(MostDataStream &stream,
                                               SatelliteRadioChannel &channel);
KIV_SERVICES_EXPORT QDebug &operator<<(QDebug &debug, const SatelliteRadioChannel &channel);
KIV_SERVICES_EXPORT QDebug &operator<<(QDebug &debug, const ExtendedSatelliteRadioChannel &channel);

KIV_SERVICES_EXPORT MostDataStream &operator<<(MostDataStream &stream,
                                               const SatelliteRadioCategory &category);
KIV_SERVICES_EXPORT MostDataStream &operator>>(MostDataStream &stream,
                                               SatelliteRadioCategory &category);
KIV_SERVICES_EXPORT QDebug &operator<<(QDebug &debug, const SatelliteRadioCategory &category);

KIV_DECLARE_METATYPE(DabService)
KIV_DECLARE_METATYPE(SatelliteRadioChannel)
KIV_DECLARE_METATYPE(SatelliteRadioCategory)
