#pragma once

#include "platform/export.h"
#include "platform/records/locationdescriptor.h"

/// The state of one location input of the navigation unit.
struct LocationInputSummaryItem
{
    quint16 id = 0;
    quint16 locationInput = 0; ///< The kind of input.
    quint8 active = 0;         ///< Not 0 while the input is active.
    quint8 status = 0;
    QList<quint32> selectionCriteria;
    LocationDescription locationDescription; ///< What has been entered so far.

    KIV_RECORD(LocationInputSummaryItem, id, locationInput, active, status, selectionCriteria,
               locationDescription)
};

using LocationInputSummary = QList<LocationInputSummaryItem>;

KIV_PLATFORM_EXPORT QDebug &operator<<(QDebug &debug, const LocationInputSummaryItem &item);

Q_DECLARE_METATYPE(LocationInputSummaryItem)
