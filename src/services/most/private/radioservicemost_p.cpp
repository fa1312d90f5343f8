#include "services/most/private/radioservicemost_p.h"

#include "platform/io/fileroot.h"
#include "platform/io/log.h"
#include "platform/io/regularfile.h"
#include "services/most/amfmtunercontroller.h"
#include "services/most/dabtunercontroller.h"
#include "services/most/satradiocontroller.h"
#include "services/servicefactory.h"
#include "services/systemsettings.h"

#include <QFile>
#include <QRegExp>
#include <QTextStream>

namespace {

constexpr char PronunciationFilePath[] =
    "/mnt/data/nav/db/JA/NaviContents/VR/ra/jajp_RDS_stations.udf";

bool isJapan()
{
    return SystemSettings::navigationVariant() == SystemSettings::NavigationVariant::Japan;
}

template<typename Record>
QList<RadioStation> toStations(const QList<Record> &records)
{
    return QList<RadioStation>(records.cbegin(), records.cend());
}

} // namespace

RadioServiceMostPrivate::~RadioServiceMostPrivate()
{
    unsubscribeFromAmFmController();
    unsubscribeFromDabController();
    unsubscribeFromSatRadioController();
}

void RadioServiceMostPrivate::initialize()
{
    // This comes first, as a controller that is there already gives its list at once.
    if (isJapan())
        loadPronunciations(kiv::rootedPath(PronunciationFilePath));

    ServiceFactory::watchForService<AmFmTunerController>(this, SLOT(subscribeToAmFmController()));
    ServiceFactory::watchForService<DabTunerController>(this, SLOT(subscribeToDabController()));
    if (SystemSettings::hasSdars()) {
        ServiceFactory::watchForService<SatRadioController>(this,
                                                            SLOT(subscribeToSatRadioController()));
    }
}

template<typename Controller>
void RadioServiceMostPrivate::subscribe(QPointer<Controller> &controller, const char *changeSignal,
                                        const char *updateSlot)
{
    controller = ServiceFactory::instanceOf<Controller>();
    if (controller)
        connect(controller, changeSignal, updateSlot);
}

template<typename Controller>
void RadioServiceMostPrivate::unsubscribe(QPointer<Controller> &controller)
{
    if (controller)
        controller->disconnect(this);
    controller = nullptr;
}

void RadioServiceMostPrivate::subscribeToAmFmController()
{
    subscribe(m_amFmController, SIGNAL(stationsChanged()), SLOT(updateAmFmStations()));
    updateAmFmStations();
}

void RadioServiceMostPrivate::unsubscribeFromAmFmController()
{
    unsubscribe(m_amFmController);
}

void RadioServiceMostPrivate::subscribeToDabController()
{
    subscribe(m_dabController, SIGNAL(servicesChanged()), SLOT(updateDabServices()));
    updateDabServices();
}

void RadioServiceMostPrivate::unsubscribeFromDabController()
{
    unsubscribe(m_dabController);
}

void RadioServiceMostPrivate::subscribeToSatRadioController()
{
    subscribe(m_satRadioController, SIGNAL(extendedChannelsChanged()), SLOT(updateSdarsChannels()));
    updateSdarsChannels();
}

void RadioServiceMostPrivate::unsubscribeFromSatRadioController()
{
    unsubscribe(m_satRadioController);
}

void RadioServiceMostPrivate::updateAmFmStations()
{
    if (!m_amFmController)
        return;

    QList<RadioStation> list;
    for (const WaveBandExt band : {WaveBandExt::FM, WaveBandExt::MW, WaveBandExt::SW})
        list += toStations(m_amFmController->stationsByBand(band));
    if (isJapan())
        addPronunciations(list);
    publish(RadioType::AmFm, list);
}

void RadioServiceMostPrivate::updateDabServices()
{
    if (m_dabController)
        publish(RadioType::Dab, toStations(m_dabController->services()));
}

void RadioServiceMostPrivate::updateSdarsChannels()
{
    if (m_satRadioController)
        publish(RadioType::Sdars, toStations(m_satRadioController->extendedChannels()));
}

bool RadioServiceMostPrivate::loadPronunciations(const QString &udfFile)
{
    if (!QFile::exists(udfFile)) {
        kivWarning() << "UDF file not found.";
        return false;
    }
    const auto content = kiv::readRegularFile(udfFile);
    if (!content) {
        kivWarning() << "Failed to open UDF file.";
        return false;
    }

    const QRegExp columns(R"(^(\d*); (\S*); (\S*))");
    QTextStream stream(*content, QIODevice::ReadOnly | QIODevice::Text);
    for (QString line; stream.readLineInto(&line);) {
        if (columns.indexIn(line) != 0)
            continue;
        bool isNumber = false;
        const int identifier = columns.cap(1).toInt(&isNumber);
        if (isNumber)
            m_pronunciations.insert(identifier, {columns.cap(2), columns.cap(3)});
        else
            kivWarning() << "Failed to convert" << columns.cap(0);
    }
    kivDebug() << "UDF file successfully loaded." << m_pronunciations.size() << "entries found.";
    return true;
}

void RadioServiceMostPrivate::addPronunciations(QList<RadioStation> &list) const
{
    for (RadioStation &station : list) {
        // The dialog expects the two texts the other way round than the file has them.
        const JapanRadioInfo info = m_pronunciations.value(station.identifier);
        station.firstPronunciation = info.secondText;
        station.secondPronunciation = info.firstText;
    }
}

void RadioServiceMostPrivate::publish(RadioType type, const QList<RadioStation> &list)
{
    stations.insert(type, list);
    emit q_ptr->radioStationsChanged(type);
}
