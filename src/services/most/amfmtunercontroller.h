#pragma once

#include "platform/most/abstractmostcontroller.h"
#include "services/export.h"
#include "services/most/streamables/tunerstreams.h"

#include <array>

/// Keeps the station lists of the AM/FM tuner, for RadioService.
class KIV_SERVICES_EXPORT AmFmTunerController : public AbstractMostController
{
    Q_OBJECT

public:
    enum Source : int { FmSource, MwSource, SwSource, OtherSource };

    AmFmTunerController();

    /// Empty for any band but FM, MW and SW.
    const QList<WaveBand> &stationsByBand(WaveBandExt band) const;
    Source bandToSource(WaveBandExt band) const;

    /// Takes \a stations as the whole list of \a source if \a posX is 0, else the first of them
    /// as its station number \a posX.
    void processStations(const QList<WaveBand> &stations, Source source, int posX);

public Q_SLOTS:
    void enableNotifications();
    void updateFmStations(uchar posX, uchar posY, const QByteArray &radioData);
    void updateMwStations(uchar posX, uchar posY, const QByteArray &radioData);
    void updateSwStations(uchar posX, uchar posY, const QByteArray &radioData);

Q_SIGNALS:
    /// A station came or went, or changed its name, frequency, identification or programme type.
    /// A report that differs in nothing but the other fields is not taken.
    void stationsChanged();

    // From the bus: each signature is the layout of a payload.

    void allFmStationsChanged(uchar posX, uchar posY, const QByteArray &radioData);
    void allMwStationsChanged(uchar posX, uchar posY, const QByteArray &radioData);
    void allSwStationsChanged(uchar posX, uchar posY, const QByteArray &radioData);
    void allFmStationsFailed(uchar errorCode, const QByteArray &errorInfo);
    void allMwStationsFailed(uchar errorCode, const QByteArray &errorInfo);
    void allSwStationsFailed(uchar errorCode, const QByteArray &errorInfo);

private:
    std::array<QList<WaveBand>, OtherSource + 1> m_bandLists;
};
