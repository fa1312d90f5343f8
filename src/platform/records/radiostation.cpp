#include "platform/records/radiostation.h"

#include "platform/records/dabservice.h"
#include "platform/records/satelliteradio.h"
#include "platform/records/waveband.h"

namespace {

using Genre = RadioStation::Genre;

QVector<Genre> genresOfRdsType(quint8 programType)
{
    const auto genre = Genre(programType);
    if (genre < Genre::News || genre > Genre::Documentary)
        return {};
    return {genre};
}

QVector<Genre> genresOfRbdsType(quint8 programType)
{
    constexpr std::pair<quint8, Genre> Types[] = {
        {1, Genre::News},        {2, Genre::Information}, {3, Genre::Sport},
        {4, Genre::Talk},        {5, Genre::Rock},        {6, Genre::Rock},
        {7, Genre::Pop},         {8, Genre::Rock},        {9, Genre::Pop},
        {10, Genre::Country},    {11, Genre::Oldies},     {12, Genre::EasyListening},
        {13, Genre::Oldies},     {14, Genre::Jazz},       {15, Genre::Classical},
        {16, Genre::OtherMusic}, {17, Genre::OtherMusic}, {19, Genre::Religion},
        {20, Genre::Religion},   {21, Genre::Talk},       {22, Genre::Culture},
        {23, Genre::Education},  {29, Genre::Weather},
    };
    for (const auto &[type, genre] : Types) {
        if (type == programType)
            return {genre};
    }
    return {};
}

/// The provider numbers its categories as it likes, so only their names tell the genre.
QVector<Genre> genresOfCategories(const QStringList &categoryNames)
{
    constexpr std::pair<const char *, Genre> Keywords[] = {
        {"news", Genre::News},       {"sport", Genre::Sport},   {"talk", Genre::Talk},
        {"pop", Genre::Pop},         {"rock", Genre::Rock},     {"classical", Genre::Classical},
        {"weather", Genre::Weather}, {"kids", Genre::Children}, {"religio", Genre::Religion},
        {"traffic", Genre::Travel},  {"jazz", Genre::Jazz},     {"country", Genre::Country},
        {"oldies", Genre::Oldies},   {"folk", Genre::Folk},
    };
    const QString names = categoryNames.join(' ');
    QVector<Genre> genres;
    for (const auto &[keyword, genre] : Keywords) {
        if (names.contains(QLatin1String(keyword), Qt::CaseInsensitive))
            genres.append(genre);
    }
    return genres;
}

} // namespace

// Names are broadcast in fields of a fixed width, padded with blanks.

RadioStation::RadioStation(const WaveBand &station)
    : name(station.stationName.trimmed())
    , genres(station.programTypeTable == WaveBand::RbdsTable ? genresOfRbdsType(station.programType)
                                                             : genresOfRdsType(station.programType))
    , frequency(station.frequency)
    , identifier(station.programIdentification)
{
}

RadioStation::RadioStation(const DabService &service)
    : type(RadioType::Dab)
    , name(service.serviceLongName.trimmed())
    , genres(genresOfRdsType(service.programType))
    , frequency(service.frequency)
    , identifier(quint16(service.serviceId))
{
}

RadioStation::RadioStation(const ExtendedSatelliteRadioChannel &channel)
    : type(RadioType::Sdars)
    , name(channel.longName.trimmed())
    , genres(genresOfCategories(channel.categoryNames))
    , identifier(channel.channelNumber)
{
}
