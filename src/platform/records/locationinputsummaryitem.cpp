#include "platform/records/locationinputsummaryitem.h"

#include <QDebug>

QDebug &operator<<(QDebug &debug, const LocationInputSummaryItem &item)
{
    const QDebugStateSaver saver(debug);
    return debug.nospace() << "LocationInputSummaryItem { id: " << item.id
                           << ", locationInput: " << item.locationInput
                           << ", active: " << item.active << ", status: " << item.status
                           << ", descriptors: " << item.locationDescription.size() << " }";
}
