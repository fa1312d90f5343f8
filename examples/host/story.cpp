/*
 * Plays a dialog that uses the host's services one after the other against the simulated car.
 * tell() runs the steps in a fixed order through Narrator::run() and stops at the first that
 * returns false. A step typically starts a request or just waits, lets waitFor() turn the event
 * loop until a service or signal shows the result, then checks it and says it. Order matters:
 * speak() uses the language that identifyCar() has waited for, and recognise() needs the backend
 * connection from goOnline(). Downloads run beside the steps, so the constructor records their
 * signals from the start.
 */
#include "story.h"

#include "host.h"
#include "services/audio/audiocodec.h"
#include "services/entertainmentservice.h"
#include "services/hotlineservice.h"
#include "services/most/auxincontroller.h"
#include "services/most/navigationstdcontroller.h"
#include "services/most/vehiclecontroller.h"
#include "services/network/hotlinedownloader.h"
#include "services/network/httpbackendclient.h"
#include "services/network/languagelistdownloader.h"
#include "services/network/offboardsynthesizer.h"
#include "services/networkpermissionstracker.h"
#include "services/persistency/persistency.h"
#include "services/pimservice.h"
#include "services/radioservice.h"
#include "services/systemsettings.h"
#include "simulator/audio/tone.h"
#include "simulator/car.h"
#include "simulator/network/recogniser.h"

#include <QJsonDocument>

namespace {

// Two numbers, 1 and 2, give "First Last (1, 2)". With only one of the names set, the joining
// space would be left at an end, so the name is trimmed.
QString describe(const PimContact &contact)
{
    QStringList numbers;
    for (const PimPhoneNumber &entry : contact.phoneNumbers)
        numbers.append(entry.number);
    const QString name = (contact.firstName + ' ' + contact.lastName).trimmed();
    return QString("%1 (%2)").arg(name, numbers.join(", "));
}

/// The length of a WAV file that the library has written; 0 for any other.
double secondsOf(const QString &wavFile)
{
    // The plain RIFF header, with the tag "WAVE" in bytes 8 to 11 and the samples from byte 44 on.
    constexpr int HeaderSize = 44;
    QFile file(wavFile);
    // A file shorter than the header yields a shorter or empty tag and so also ends here.
    if (!file.open(QIODevice::ReadOnly) || file.read(HeaderSize).mid(8, 4) != "WAVE")
        return 0;
    // The header has been read, so only the samples are left to count. At a byteRate of 32,000,
    // for example, 64,000 bytes are 2 seconds. The rate is that of a default Waveformat and is not
    // read from the file, so the result holds only for files in that format.
    return double(file.bytesAvailable()) / AudioCodec::Waveformat().byteRate;
}

// A descriptor of type Text whose bytes hold the name in UTF-8. The criterion says what kind of
// place is named, such as the country or the town.
LocationDescriptor place(quint16 criterion, const QString &name)
{
    LocationDescriptor descriptor{criterion, LocationDescriptor::Text, {}};
    descriptor.data.bytes = name.toUtf8();
    return descriptor;
}

QStringList townsOf(const LocationInputResultList &rows)
{
    // A row with this id is a marker in the result list and names no town, so it is left out.
    constexpr quint16 EndRowId = 0xFFFF;
    QStringList towns;
    for (const LocationInputResult &row : rows) {
        if (row.id != EndRowId)
            towns.append(row.locationDescription.value(0).textBytes());
    }
    return towns;
}

} // namespace

Story::Story(const Host &host, sim::Car &car, const QString &outputFolder)
    : m_host(host)
    , m_car(car)
    , m_outputFolder(outputFolder)
{
    // The host's constructor has registered both, so the<>() finds them here. The host must
    // therefore be built before the story.
    const Downloader *const downloaders[] = {the<HotlineDownloader>(),
                                             the<LanguageListDownloader>()};
    for (const Downloader *downloader : downloaders) {
        // Kept apart from finished, so that waitForDownload() can tell a download that ended with
        // a file from one that ended without.
        connect(downloader, &Downloader::fileAvailable, this,
                [this, downloader] { m_downloadsWithFile.insert(downloader); });
        connect(downloader, &Downloader::finished, this,
                [this, downloader] { m_finishedDownloads.insert(downloader); });
    }
}

bool Story::tell()
{
    constexpr std::pair<const char *, bool (Story::*)()> Steps[] = {
        {"car", &Story::identifyCar},
        {"online", &Story::goOnline},
        {"speech", &Story::speak},
        {"recognition", &Story::recognise},
        {"hotlines", &Story::downloadHotlines},
        {"languages", &Story::downloadLanguages},
        {"contact", &Story::findContact},
        {"title", &Story::findTitle},
        {"station", &Story::findStation},
        {"destination", &Story::enterDestination},
        {"setting", &Story::storeSetting},
    };
    // all_of() ends at the first false, so the steps after a failed one are not run.
    return std::all_of(std::begin(Steps), std::end(Steps), [this](const auto &step) {
        return run(step.first, [&] { return std::invoke(step.second, this); });
    });
}

bool Story::identifyCar()
{
    const auto *vehicle = the<VehicleController>();
    // Each wait has its own 20 seconds, and the second begins only when the first has succeeded.
    // The language leaves Unset when the head unit's announcement reaches Host::setLanguage().
    if (!waitFor("the chassis number", [&] { return !vehicle->shortVinNumber().isEmpty(); })
        || !waitFor("the language", [&] { return m_host.language() != Language::Unset; })) {
        return false;
    }
    say(QString("%1 %2, head unit %3, set to %4")
            .arg(SystemSettings::brandToString(SystemSettings::brand()), vehicle->vinNumber(),
                 SystemSettings::headUnitVersion(), convertLanguageIdToIsoName(m_host.language())));
    return true;
}

bool Story::goOnline()
{
    const auto *tracker = the<NetworkPermissionsTracker>();
    const auto isGranted = [&] {
        return tracker->currentCapabilities() & NetworkPermissionsTracker::DataConnection;
    };
    if (!waitFor("the data connection", isGranted))
        return false;
    const NetworkPermission &permission = tracker->permission();
    say(QString("data connection granted, with the local ports %1 to %2")
            .arg(permission.outgoingPortLow)
            .arg(permission.outgoingPortHigh));

    // Asked anew on each round, because there may be no client yet, and Host::setPermission()
    // drops the clients when the permission changes. A pointer kept from an earlier round could be
    // stale.
    const auto isConnected = [] {
        const HttpBackendClient *client =
            the<OffboardServices>()->createConnection(OffboardServices::SpeechRecognition);
        return client && client->state() == QAbstractSocket::ConnectedState;
    };
    if (!waitFor("the speech proxy to reach the backend", isConnected))
        return false;
    say(QString("connected to %1://%2 through the proxy at %3:%4")
            .arg(permission.urlHttps ? "https" : "http", permission.urlHost,
                 permission.proxyAddress, QString::number(permission.proxyPort)));
    return true;
}

bool Story::speak()
{
    auto *synthesizer = the<OffboardSynthesizer>();
    QStringList sentences;
    QStringList wavFiles;
    // Ends both connections when the step returns. The lambdas write to local lists, which a later
    // signal must not reach.
    const QObject scope;
    connect(synthesizer, &OffboardSynthesizer::splittingFinished, &scope,
            [&](const QStringList &chunks) { sentences = chunks; });
    connect(synthesizer, &OffboardSynthesizer::singleSentenceFinished, &scope,
            [&](const QString &wavFile) { wavFiles.append(wavFile); });

    // The signals are connected before this call, so none is missed, even one sent during it.
    if (!synthesizer->transcribe("Good morning. Where would you like to go?", m_host.language(),
                                 {}))
        return fail("the synthesizer refused the text");
    if (!waitFor("the sentences", [&] { return wavFiles.size() == sentences.size(); }))
        return false;

    // Sentences and files are matched by position: the first file belongs to the first sentence
    // and becomes sentence-1.wav.
    for (int i = 0; i < sentences.size(); ++i) {
        if (!keep(wavFiles.at(i), sentences.at(i), i + 1))
            return false;
    }
    return true;
}

/// Moves the file out of the head unit's shared memory, which ends with the car.
bool Story::keep(const QString &wavFile, const QString &sentence, int number)
{
    // An empty name, a file that can't be opened, one without the WAVE tag and one without samples
    // all count as 0 seconds, and so as not spoken.
    const double seconds = wavFile.isEmpty() ? 0 : secondsOf(wavFile);
    if (seconds == 0)
        return fail(QString("\"%1\" was not spoken").arg(sentence));

    // Named as the user named the folder, so the path works where the demo was started.
    const QString path =
        QDir::cleanPath(m_outputFolder.filePath(QString("sentence-%1.wav").arg(number)));
    // QFile::rename() does not overwrite, so the file of an earlier run has to go first.
    QFile::remove(path);
    // mkpath() also succeeds when the folder exists. If the folder is on another file system,
    // rename() falls back to copying the file and removing the source.
    if (!QDir().mkpath(m_outputFolder.path()) || !QFile::rename(wavFile, path))
        return fail("cannot write " + path);
    say(QString("\"%1\" is %2 s of audio in %3")
            .arg(sentence, QString::number(seconds, 'f', 2), path));
    return true;
}

bool Story::recognise()
{
    const QByteArray audio = sim::Tone().toPcm();
    // Connects to the port that main() gave to the host, so the audio takes the way through the
    // host's speech proxy.
    sim::Recogniser recogniser(m_car.recogniserPort(), audio);
    if (!waitFor("the reply", [&] { return recogniser.isFinished(); }))
        return false;
    // A reply can finish without a result. The status line then tells what came instead.
    if (recogniser.result().isEmpty())
        return fail(QString("the recogniser got \"%1\"").arg(QString(recogniser.statusLine())));

    say(QString("%1 bytes of audio through the speech proxy are answered with %2")
            .arg(QString::number(audio.size()), recogniser.result()));
    return true;
}

bool Story::waitForDownload(const Downloader *downloader)
{
    // The download may have ended during an earlier step. The set remembers that, and the wait
    // returns at once.
    if (!waitFor("the download", [&] { return m_finishedDownloads.contains(downloader); }))
        return false;
    // fail() always returns false, so a missing file is both reported and returned as the failure.
    return m_downloadsWithFile.contains(downloader) || fail("the download brought no file");
}

bool Story::downloadHotlines()
{
    // The host hands the file to HotlineService on fileAvailable, so the contact list is read only
    // after the download.
    if (!waitForDownload(the<HotlineDownloader>()))
        return false;

    QStringList hotlines;
    for (const PimContact &hotline : the<HotlineService>()->contactList())
        hotlines.append(describe(hotline));
    if (hotlines.isEmpty())
        return fail("the list is empty");
    say("downloaded " + hotlines.join(", "));
    return true;
}

bool Story::downloadLanguages()
{
    auto *downloader = the<LanguageListDownloader>();
    if (!waitForDownload(downloader))
        return false;

    const QStringList idsAndNames = downloader->getLanguageList();
    QStringList names;
    // Ids and names alternate, ids first: of four entries, those at 1 and 3 are names. A last id
    // without a name is skipped.
    for (int i = 1; i < idsAndNames.size(); i += 2)
        names.append(idsAndNames.at(i));
    if (names.isEmpty())
        return fail("the list is empty");
    say("downloaded " + names.join(", "));
    return true;
}

bool Story::findContact()
{
    const auto *pim = the<PimService>();
    // Looked up again on each call, because the host loads the contacts only when the phone's data
    // is announced, while the event loop turns.
    const auto phonebook = [&] { return pim->contactsByDeviceId(sim::Car::PhoneId); };
    if (!waitFor("the phonebook", [&] { return !phonebook().isEmpty(); }))
        return false;

    const QString number = "07700 900123";
    const QList<PimContact> found = pim->contactsByPhoneNumber(number);
    if (found.isEmpty())
        return fail("nobody has the number " + number);
    say(QString("of %1 contacts, %2 belongs to %3")
            .arg(QString::number(phonebook().size()), number, describe(found.first())));
    return true;
}

bool Story::findTitle()
{
    // The recogniser names a title by its id. This is the second one on the USB stick.
    constexpr quint32 Id = AuxInController::Usb1 * 1000000 + 2;

    const auto *media = the<EntertainmentService>();
    // The id joins the source and the title's place: if Usb1 were 3, the second title would be
    // 3000002. The uuid stays empty until the catalogue knows that id.
    const auto uuid = [&] { return media->uuidById(Id, EntertainmentService::Title); };
    if (!waitFor("the catalogue", [&] { return !uuid().isEmpty(); }))
        return false;

    // The name is found by uuid within one MOST instance, so both are first derived from the id.
    const QString name =
        media->nameByUuid(uuid(), EntertainmentService::Title, media->mostInstanceIdById(Id));
    if (name.isEmpty())
        return fail("the title has no name");
    say(QString("number %1 is \"%2\" on the USB stick").arg(QString::number(Id), name));
    return true;
}

bool Story::findStation()
{
    const QString name = "granite";
    // Returns a list by value, and searches anew on each call, so stations that arrive during the
    // wait are found.
    const auto found = [&] { return the<RadioService>()->findByName(name); };
    if (!waitFor("a station called " + name, [&] { return !found().isEmpty(); }))
        return false;

    // A copy, since the list that found() returns is gone after this statement.
    const RadioStation station = found().constFirst();
    // The frequency is in kHz: 98500 becomes 98.5. Dividing by the integer 1000 would lose the
    // decimals.
    say(QString("%1 is on %2 MHz").arg(station.name, QString::number(station.frequency / 1000.0)));
    return true;
}

bool Story::enterDestination()
{
    constexpr quint16 Input = 1;
    const LocationDescriptor country = place(LocationDescriptor::Country, "England");
    const auto town = [](const QString &name) { return place(sim::NavigationBlock::Town, name); };

    auto *navigation = the<NavigationStdController>();
    bool isWindowOpen = false;
    bool hasResults = false;
    // As in speak(), this ends the connections before the flags that they set go out of scope.
    const QObject scope;
    connect(navigation, &NavigationStdController::locationInputResultListChanged, &scope,
            [&] { isWindowOpen = true; });
    connect(navigation, &NavigationStdController::inputResultListChanged, &scope,
            [&] { hasResults = true; });

    // The first list only opens the window through which the results are read.
    navigation->liCreateLocationInput(Input, {country});
    // The input is created before it is started, and the window is set up after that. The wait
    // below lets the unit answer before a town is sent.
    navigation->liStartLocationInput(Input);
    navigation->initializeArrayWindow();
    if (!waitFor("the result window", [&] { return isWindowOpen; }))
        return false;

    const QString heard = "New";
    navigation->liLocationDescriptionSet(Input, {country, town(heard)});
    if (!waitFor("the list of towns", [&] { return hasResults; }))
        return false;
    // Read only after the signal for the new results, so that the rows belong to the text just
    // sent.
    const QStringList towns = townsOf(navigation->locationInputResultList());
    if (towns.isEmpty())
        return fail("no town begins with " + heard);
    say(QString("\"%1\" may be %2").arg(heard, towns.join(", ")));

    // last() needs a list that is not empty, which the check above ensures. Taking a full name
    // from the list turns the beginning "New" into a definite town.
    const LocationDescription choice = {country, town(towns.last())};
    navigation->liLocationDescriptionSet(Input, choice);
    // The choice counts as taken only when the unit reports the same description back, not when it
    // has been sent.
    if (!waitFor("the choice", [&] { return navigation->activeLocationDescription() == choice; }))
        return false;
    // The town is read from the simulated unit itself and the country from the controller, so the
    // line shows both ends of the exchange.
    say(QString("the navigation unit has taken %1, %2")
            .arg(m_car.navigation.enteredTown(), navigation->country()));

    // Closes in the reverse order of opening: first the window, then the input that it showed.
    navigation->destroyArrayWindow();
    navigation->liKillLocationInput(Input);
    return true;
}

bool Story::storeSetting()
{
    auto *persistency = the<Persistency>();
    if (!waitFor("the stored settings", [&] { return persistency->isReady(); }))
        return false;

    // Starts from the default, so that the other fields of the setting are kept and just its value
    // changes.
    QJsonObject setting = Persistency::defaultSetting(Persistency::Offboard);
    setting["value"] = true;
    persistency->store(Persistency::Offboard, setting);

    m_car.persistency.collect();
    const QByteArrayList &records = m_car.persistency.records();
    if (!waitFor("the setting to be saved", [&] { return !records.isEmpty(); }))
        return false;

    // A record is the setting's number in one byte, and then its JSON.
    const QByteArray saved = records.first().mid(1);
    // Compared as parsed objects, so spacing and the order of keys don't matter. Text that is not
    // valid JSON parses to an empty object, which differs from the setting because that has at
    // least "value".
    if (QJsonDocument::fromJson(saved).object() != setting)
        return fail("the head unit has saved " + saved);
    say("the head unit has saved " + saved);
    return true;
}
