#include "services/most/streamables/positionrecords.h"

#include "services/most/streamables/recordstreams_p.h"
#include "services/private/recordprinter_p.h"

MostDataStream &operator<<(MostDataStream &stream, const Position &position)
{
    return kiv::writeFields(stream, position.fields());
}

MostDataStream &operator>>(MostDataStream &stream, Position &position)
{
    return kiv::readFields(stream, position.fields());
}

QDebug &operator<<(QDebug &debug, const Position &position)
{
    return kiv::RecordPrinter(debug, "NavigationInfoController::CurrentPosition")
        .field("longitude", position.longitude)
        .field("latitude", position.latitude)
        .end();
}

MostDataStream &operator<<(MostDataStream &stream, const PositionData &data)
{
    return kiv::writeFields(stream, data.fields());
}

MostDataStream &operator>>(MostDataStream &stream, PositionData &data)
{
    return kiv::readFields(stream, data.fields());
}

QDebug &operator<<(QDebug &debug, const PositionData &data)
{
    return kiv::RecordPrinter(debug, "NavigationInfoController::PositionData")
        .field("position", data.position)
        .field("Country", data.Country)
        .field("City", data.City)
        .field("Street", data.Street)
        .field("HouseNumber", data.HouseNumber)
        .field("Crossing", data.Crossing)
        .end();
}
