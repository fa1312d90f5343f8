/*
 * Turns the stations of each band into bytes and publishes them as a property of the function
 * block. The constructor sets all three bands, and a later call replaces the whole list of one
 * band without touching the others.
 */
#include "simulator/most/amfmtunerblock.h"

namespace sim {

namespace {

QByteArray recordOf(const AmFmTunerBlock::Station &station)
{
    constexpr quint8 No = 0;
    constexpr quint8 Yes = 1;
    constexpr quint8 BroadcastName = 1;
    constexpr quint8 RdsTable = 0;
    constexpr quint8 Quality = 80;
    const QByteArray noExtras(6, '\0'); // DRM, traffic news, three of HD radio, newly stored
    // The order of the arguments is the layout of the record. The extras take a byte each: 1 + 1 +
    // 3 + 1 = 6.
    return mostPayload(No, station.name, BroadcastName, station.kilohertz, station.programId,
                       RdsTable, station.programType, Quality, Yes)
           + noExtras;
}

} // namespace

AmFmTunerBlock::AmFmTunerBlock(MostBus &bus)
    : FunctionBlock(bus, {0x40, 1})
{
    enum ProgramType : quint8 { News = 1, Sport = 4, Pop = 10, Rock = 11 };
    // Frequencies are in kilohertz, so 88300 is 88.3 MHz.
    setStations(Fm, {{"Harbour", 88300, 0xD301, Pop},
                     {"Granite", 95800, 0xD302, Rock},
                     {"Bulletin", 104100, 0xD303, News}});
    setStations(Mw, {{"Stadium", 909, 0, Sport}});
    // The band without stations is still set, with a payload that holds only the leading
    // WholeList.
    setStations(Sw, {});
}

void AmFmTunerBlock::setStations(Band band, const QVector<Station> &stations)
{
    constexpr quint16 WholeList = 0;
    QByteArray payload = mostPayload(WholeList);
    for (const Station &station : stations)
        payload += recordOf(station);
    setProperty(band, payload);
}

} // namespace sim
