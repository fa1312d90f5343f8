#pragma once

#include "platform/most/mostdatastream.h"
#include "platform/records/record.h"
#include "services/export.h"
#include "services/metatype.h"

#include <QMetaType>
#include <QString>

/// Where the vehicle is, in the navigation unit's own measure.
struct Position
{
    quint32 longitude = 0;
    quint32 latitude = 0;

    KIV_RECORD(Position, longitude, latitude)
};

/// The address at which the vehicle is.
struct PositionData
{
    quint16 position = 0xFFFF;
    QString Country;
    QString City;
    QString Street;
    QString HouseNumber;
    QString Crossing;

    KIV_RECORD(PositionData, position, Country, City, Street, HouseNumber, Crossing)
};

KIV_SERVICES_EXPORT MostDataStream &operator<<(MostDataStream &stream, const Position &position);
KIV_SERVICES_EXPORT MostDataStream &operator>>(MostDataStream &stream, Position &position);
KIV_SERVICES_EXPORT QDebug &operator<<(QDebug &debug, const Position &position);

KIV_SERVICES_EXPORT MostDataStream &operator<<(MostDataStream &stream, const PositionData &data);
KIV_SERVICES_EXPORT MostDataStream &operator>>(MostDataStream &stream, PositionData &data);
KIV_SERVICES_EXPORT QDebug &operator<<(QDebug &debug, const PositionData &data);

KIV_DECLARE_METATYPE(Position)
KIV_DECLARE_METATYPE(PositionData)
