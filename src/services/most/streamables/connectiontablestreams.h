#pragma once

#include "platform/most/mostdatastream.h"
#include "services/export.h"

#include <QHash>

// A table of connections is pairs of an id and a status, up to the end of the payload.

KIV_SERVICES_EXPORT MostDataStream &operator<<(MostDataStream &stream,
                                               const QHash<quint16, quint8> &table);
/// Of two pairs with one id, the later one holds.
KIV_SERVICES_EXPORT MostDataStream &operator>>(MostDataStream &stream,
                                               QHash<quint16, quint8> &table);
