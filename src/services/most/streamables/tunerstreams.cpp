#include "services/most/streamables/tunerstreams.h"

#include "services/most/streamables/recordstreams_p.h"
#include "services/private/recordprinter_p.h"

namespace {

// Category ids travel behind the number of their bytes.
constexpr int CategoryIdSize = sizeof(quint16);
constexpr int MaxCategoryIds = 0xFF / CategoryIdSize;
constexpr quint16 NoCategory = 0;

void writeCategoryIds(MostDataStream &stream, const QList<unsigned short> &allIds)
{
    const QList<unsigned short> ids = allIds.mid(0, MaxCategoryIds);
    stream << quint8(ids.size() * CategoryIdSize) << ids;
}

QList<unsigned short> readCategoryIds(MostDataStream &stream)
{
    quint8 byteCount = 0;
    stream >> byteCount;

    QList<unsigned short> ids;
    for (int i = 0; i < byteCount / CategoryIdSize && !stream.atEnd(); ++i) {
        quint16 id = NoCategory;
        stream >> id;
        if (id != NoCategory)
            ids.append(id);
    }
    return ids;
}

QDebug &printChannel(QDebug &debug, const char *typeName, const SatelliteRadioChannel &channel,
                     const QStringList *categoryNames = nullptr)
{
    kiv::RecordPrinter printer(debug, typeName, kiv::RecordPrinter::Blanks);
    printer.field("index", channel.index)
        .field("channelNumber", channel.channelNumber)
        .field("shortName", channel.shortName)
        .field("longName", channel.longName)
        .field("categoryIds", channel.categoryIds);
    if (categoryNames)
        printer.field("categoryNames", *categoryNames);
    return printer.field("subscriptionStatus", channel.subscriptionStatus)
        .field("selected", channel.selected)
        .field("isFavorite", channel.isFavorite)
        .end();
}

} // namespace

MostDataStream &operator<<(MostDataStream &stream, const WaveBand &station)
{
    return kiv::writeFields(stream, station.fields());
}

MostDataStream &operator>>(MostDataStream &stream, WaveBand &station)
{
    return kiv::readFields(stream, station.fields());
}

QDebug &operator<<(QDebug &debug, const WaveBand &station)
{
    return kiv::RecordPrinter(debug, "WaveBand")
        .field("selected", station.selected)
        .field("stationName", station.stationName)
        .field("senderInfo", station.senderInfo)
        .field("frequency", station.frequency)
        .field("programIdentification", station.programIdentification)
        .field("programTypeTable", station.programTypeTable)
        .field("programType", station.programType)
        .field("receptionQuality", station.receptionQuality)
        .field("receptionPossible", station.receptionPossible)
        .field("drm", station.drm)
        .field("hasTrafficProgram", station.hasTrafficProgram)
        .field("hdMode", station.hdMode)
        .field("hdReception", station.hdReception)
        .field("hdChannel", station.hdChannel)
        .field("isNewlyStored", station.isNewlyStored)
        .field("currentWaveBand", int(station.currentWaveBand))
        .end();
}

MostDataStream &operator<<(MostDataStream &stream, const DabService &service)
{
    return kiv::writeFields(stream, service.fields());
}

MostDataStream &operator>>(MostDataStream &stream, DabService &service)
{
    return kiv::readFields(stream, service.fields());
}

QDebug &operator<<(QDebug &debug, const DabService &service)
{
    return kiv::RecordPrinter(debug, "DabService")
        .field("index", service.index)
        .field("selected", service.selected)
        .field("ensembleShortName", service.ensembleShortName)
        .field("ensembleLongName", service.ensembleLongName)
        .field("ensembleId", service.ensembleId)
        .field("countryCode", service.countryCode)
        .field("serviceShortName", service.serviceShortName)
        .field("serviceLongName", service.serviceLongName)
        .field("serviceId", service.serviceId)
        .field("properties", service.properties)
        .field("programType", service.programType)
        .field("componentId", service.componentId)
        .field("frequency", service.frequency)
        .end();
}

MostDataStream &operator<<(MostDataStream &stream, const SatelliteRadioChannel &channel)
{
    stream << channel.index << channel.channelNumber << channel.shortName << channel.longName;
    writeCategoryIds(stream, channel.categoryIds);
    return kiv::writeFields(
        stream, std::tie(channel.subscriptionStatus, channel.selected, channel.isFavorite));
}

MostDataStream &operator>>(MostDataStream &stream, SatelliteRadioChannel &channel)
{
    stream >> channel.index >> channel.channelNumber >> channel.shortName >> channel.longName;
    channel.categoryIds = readCategoryIds(stream);
    return kiv::readFields(
        stream, std::tie(channel.subscriptionStatus, channel.selected, channel.isFavorite));
}

QDebug &operator<<(QDebug &debug, const SatelliteRadioChannel &channel)
{
    return printChannel(debug, "SatelliteRadioChannel", channel);
}

QDebug &operator<<(QDebug &debug, const ExtendedSatelliteRadioChannel &channel)
{
    return printChannel(debug, "ExtendedSatelliteRadioChannel", channel, &channel.categoryNames);
}

MostDataStream &operator<<(MostDataStream &stream, const SatelliteRadioCategory &category)
{
    return kiv::writeFields(stream, category.fields());
}

MostDataStream &operator>>(MostDataStream &stream, SatelliteRadioCategory &category)
{
    return kiv::readFields(stream, category.fields());
}

QDebug &operator<<(QDebug &debug, const SatelliteRadioCategory &category)
{
    return kiv::RecordPrinter(debug, "SatelliteRadioCategory", kiv::RecordPrinter::Blanks)
        .field("id", category.id)
        .field("shortName", category.shortName)
        .field("longName", category.longName)
        .end();
}
