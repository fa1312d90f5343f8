#pragma once

#include "platform/records/locationdescriptor.h"

/// One row of the result list of a location input.
struct LocationInputResult
{
    quint16 id = 0;
    quint16 selectionCriterionType = 0;
    quint8 locationInputSourceType = 0;
    quint16 numberofEntries = 0;
    quint16 entryId = 0;
    LocationDescription locationDescription;

    KIV_RECORD(LocationInputResult, id, selectionCriterionType, locationInputSourceType,
               numberofEntries, entryId, locationDescription)
};

using LocationInputResultList = QList<LocationInputResult>;

Q_DECLARE_METATYPE(LocationInputResult)
