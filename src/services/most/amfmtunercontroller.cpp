/*
 * Receives the FM, MW and SW station lists from the tuner block and keeps one list per band. Once
 * connected, it subscribes to three properties; each status arrives as a Changed signal, whose
 * slot decodes the payload, stamps the band on the stations and hands them to processStations().
 * That merges them into the list of the band and emits stationsChanged() if the merge reports a
 * change.
 */
#include "services/most/amfmtunercontroller.h"

#include "platform/io/log.h"
#include "services/most/private/positionedlist_p.h"

namespace {

constexpr MostBlock Block = {0x40, 1};

enum FunctionId : quint16 { AllFmStations = 0xC02, AllMwStations = 0xC08, AllSwStations = 0xC0A };

/// The stations of \a radioData. A last one cut short is logged under the \a signature of the
/// function that took the status.
QList<WaveBand> decodeStations(const QByteArray &radioData, WaveBandExt band, const char *signature)
{
    QList<WaveBand> stations;
    MostDataStream stream(radioData);
    stream >> stations;
    if (stream.status() == MostDataStream::CutRecordDropped) {
        KIV_LOG(QtWarningMsg, warning) << signature << "Dropping the last station of"
                                       << radioData.size() << "bytes, cut short";
    }
    // The band follows from the property that reported the stations, and overwrites whatever
    // decoding left in the field. isSameStation() compares it too, so it has to be set before the
    // merge.
    for (WaveBand &station : stations)
        station.currentWaveBand = band;
    return stations;
}

/// Reception changes all the time on the road, and is nothing that the dialog speaks of.
bool isSameStation(const WaveBand &left, const WaveBand &right)
{
    const auto identity = [](const WaveBand &station) {
        // std::tie() yields references, not copies; they stay valid here because they refer to the
        // two stations of the caller.
        return std::tie(station.stationName, station.frequency, station.programIdentification,
                        station.programTypeTable, station.programType, station.currentWaveBand);
    };
    return identity(left) == identity(right);
}

} // namespace

AmFmTunerController::AmFmTunerController()
    : AbstractMostController(Block.fblockId, Block.instanceId, false, 0, 0)
{
    // Each name is the stem of a pair of signals in the header: allFmStations belongs to
    // allFmStationsChanged() and allFmStationsFailed().
    addMostProperty(AllFmStations, "allFmStations");
    addMostProperty(AllMwStations, "allMwStations");
    addMostProperty(AllSwStations, "allSwStations");

    // Subscribing on connected(), and not once in the constructor, requests the notifications
    // again at each connection.
    connect(this, SIGNAL(connected(quint16)), SLOT(enableNotifications()));
    connect(this, SIGNAL(allFmStationsChanged(uchar,uchar,QByteArray)),
                         SLOT(updateFmStations(uchar,uchar,QByteArray)));
    connect(this, SIGNAL(allMwStationsChanged(uchar,uchar,QByteArray)),
                         SLOT(updateMwStations(uchar,uchar,QByteArray)));
    connect(this, SIGNAL(allSwStationsChanged(uchar,uchar,QByteArray)),
                         SLOT(updateSwStations(uchar,uchar,QByteArray)));
}

const QList<WaveBand> &AmFmTunerController::stationsByBand(WaveBandExt band) const
{
    // Any other band leads to the fourth list, which the update slots never fill, so there is
    // always a list to refer to.
    return m_bandLists[bandToSource(band)];
}

AmFmTunerController::Source AmFmTunerController::bandToSource(WaveBandExt band) const
{
    switch (band) {
    case WaveBandExt::FM:
        return FmSource;
    case WaveBandExt::MW:
        return MwSource;
    case WaveBandExt::SW:
        return SwSource;
    default:
        return OtherSource;
    }
}

void AmFmTunerController::processStations(const QList<WaveBand> &stations, Source source, int posX)
{
    if (kiv::mergeInto(m_bandLists[source], posX, stations, isSameStation, Q_FUNC_INFO))
        emit stationsChanged();
}

void AmFmTunerController::enableNotifications()
{
    for (const FunctionId property : {AllFmStations, AllMwStations, AllSwStations})
        setNotificationEnabled(property, true);
}

// The second position is ignored; posX alone tells where the stations go.
void AmFmTunerController::updateFmStations(uchar posX, uchar, const QByteArray &radioData)
{
    processStations(decodeStations(radioData, WaveBandExt::FM, Q_FUNC_INFO), FmSource, posX);
}

void AmFmTunerController::updateMwStations(uchar posX, uchar, const QByteArray &radioData)
{
    processStations(decodeStations(radioData, WaveBandExt::MW, Q_FUNC_INFO), MwSource, posX);
}

void AmFmTunerController::updateSwStations(uchar posX, uchar, const QByteArray &radioData)
{
    processStations(decodeStations(radioData, WaveBandExt::SW, Q_FUNC_INFO), SwSource, posX);
}
