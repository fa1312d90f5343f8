#pragma once

#include "platform/export.h"
#include "platform/records/record.h"

#include <QMetaType>
#include <QString>
#include <QVector>

struct DabService;
struct ExtendedSatelliteRadioChannel;
struct WaveBand;

enum class RadioType : int { AmFm = 1, Dab = 2, Sdars = 3 };

inline uint qHash(RadioType type, uint seed = 0)
{
    return qHash(int(type), seed);
}

/// A station of any tuner, as the dialog sees it. Each tuner's record converts to it.
struct KIV_PLATFORM_EXPORT RadioStation
{
    /// Numbered as the programme types of RDS and DAB.
    enum class Genre : int {
        News = 1,
        CurrentAffairs,
        Information,
        Sport,
        Education,
        Drama,
        Culture,
        Science,
        Talk,
        Pop,
        Rock,
        EasyListening,
        LightClassical,
        Classical,
        OtherMusic,
        Weather,
        Finance,
        Children,
        SocialAffairs,
        Religion,
        PhoneIn,
        Travel,
        Leisure,
        Jazz,
        Country,
        NationalMusic,
        Oldies,
        Folk,
        Documentary,
    };

    RadioStation() = default;
    RadioStation(const WaveBand &station);
    RadioStation(const DabService &service);
    RadioStation(const ExtendedSatelliteRadioChannel &channel);

    RadioType type = RadioType::AmFm;
    QString name;
    QVector<Genre> genres;
    quint32 frequency = 0; ///< In kHz; 0 for a satellite channel.
    /// The programme identification, the low half of the DAB service id, or the channel number.
    quint16 identifier = 0;
    // How the name is spoken. Only the AM/FM stations of Japan have these.
    QString firstPronunciation;
    QString secondPronunciation;

    KIV_RECORD(RadioStation, type, name, genres, frequency, identifier, firstPronunciation,
               secondPronunciation)
};

Q_DECLARE_METATYPE(RadioType)
Q_DECLARE_METATYPE(RadioStation)
Q_DECLARE_METATYPE(RadioStation::Genre)
