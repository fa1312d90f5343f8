#pragma once

#include "platform/records/record.h"

#include <QString>

/// A service of the DAB tuner, and the ensemble that carries it.
struct DabService
{
    quint16 index = 0;
    bool selected = false;
    QString ensembleShortName;
    QString ensembleLongName;
    quint16 ensembleId = 0;
    quint8 countryCode = 0;
    QString serviceShortName;
    QString serviceLongName;
    quint32 serviceId = 0;
    quint16 properties = 0;
    quint8 programType = 0;
    quint16 componentId = 0;
    quint32 frequency = 0; ///< In kHz.

    KIV_RECORD(DabService, index, selected, ensembleShortName, ensembleLongName, ensembleId,
               countryCode, serviceShortName, serviceLongName, serviceId, properties, programType,
               componentId, frequency)
};
