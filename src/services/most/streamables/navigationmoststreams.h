#pragma once

#include "platform/most/mostdatastream.h"
#include "platform/records/databaseversionresult.h"
#include "platform/records/locationinputresult.h"
#include "platform/records/locationinputsummaryitem.h"
#include "platform/records/navigationcontext.h"
#include "services/export.h"

// The navigation records on the bus. A record that the payload cuts short, inside its fields or
// behind a count that promises more than is left, is marked as cut: it holds what was there, the
// stream's status is ReadPastEnd, and a message that carries it is dropped. A whole payload of
// records leaves out a cut last one and says so with CutRecordDropped.

/// A descriptor of an unknown data type is its two header fields, and is logged. A number whose
/// text does not parse is written as 0.
KIV_SERVICES_EXPORT MostDataStream &operator<<(MostDataStream &stream,
                                               const LocationDescriptor &descriptor);
/// Nesting deeper than 32 is logged and leaves the stream at its end.
KIV_SERVICES_EXPORT MostDataStream &operator>>(MostDataStream &stream,
                                               LocationDescriptor &descriptor);

/// Unlike any other list, a description travels behind its count, even as a whole payload.
KIV_SERVICES_EXPORT MostDataStream &operator<<(MostDataStream &stream,
                                               const LocationDescription &description);
KIV_SERVICES_EXPORT MostDataStream &operator>>(MostDataStream &stream,
                                               LocationDescription &description);

KIV_SERVICES_EXPORT MostDataStream &operator<<(MostDataStream &stream,
                                               const LocationInputResult &result);
KIV_SERVICES_EXPORT MostDataStream &operator>>(MostDataStream &stream, LocationInputResult &result);

KIV_SERVICES_EXPORT MostDataStream &operator<<(MostDataStream &stream,
                                               const LocationInputSummaryItem &item);
KIV_SERVICES_EXPORT MostDataStream &operator>>(MostDataStream &stream,
                                               LocationInputSummaryItem &item);

KIV_SERVICES_EXPORT MostDataStream &operator<<(MostDataStream &stream,
                                               const NavigationContext &context);
KIV_SERVICES_EXPORT MostDataStream &operator>>(MostDataStream &stream, NavigationContext &context);

KIV_SERVICES_EXPORT MostDataStream &operator<<(MostDataStream &stream,
                                               const DatabaseVersionResult &result);
KIV_SERVICES_EXPORT MostDataStream &operator>>(MostDataStream &stream,
                                               DatabaseVersionResult &result);

KIV_SERVICES_EXPORT QDebug &operator<<(QDebug &debug, const LocationDescriptor &descriptor);
KIV_SERVICES_EXPORT QDebug &operator<<(QDebug &debug, const LocationInputResult &result);
