// The pieces of an input are the files in which the media component hands a catalogue over.

#include "fuzz/dsiremote.h"
#include "fuzz/fuzzer.h"
#include "platform/io/fileroot.h"
#include "services/dsi/dsispeechinfoclient.h"
#include "services/entertainmentservice.h"

#include <QFile>

namespace {

constexpr char Device[] = "stick";
constexpr quint32 Instance = 64;
constexpr quint32 FirstId = Instance * 1000000 + 1;
constexpr const char *Suffixes[] = {"uuid", "titles", "artists", "albums", "composers", "genres"};

QString pathOf(const char *suffix)
{
    return QString("/dev/shmem/%1.%2").arg(Device, suffix);
}

struct Rig
{
    Rig()
    {
        DsiServiceManager::instance()->add(&client);
        test::settle();
        constexpr quint32 DeviceInfos = DSI::FirstResponseId + 2;
        constexpr qint32 Count = 1, Present = 1, Type = 0;
        component.notify(DeviceInfos,
                         sim::dsiPayload(Count, CQZString(Device), Present, Instance, Type));
        test::settle();
    }

    ~Rig()
    {
        for (const char *suffix : Suffixes)
            QFile::remove(kiv::rootedPath(pathOf(suffix)));
    }

    void load(QByteArrayList files)
    {
        for (const char *suffix : Suffixes) {
            if (!files.isEmpty())
                sim::writeFile(pathOf(suffix), files.takeFirst());
        }
        service.loadDeviceData(Device);
        constexpr quint32 FileWritten = DSI::FirstResponseId + 1;
        constexpr qint32 Status = 0, Count = 1;
        component.notify(FileWritten,
                         sim::dsiPayload(CQZString(Device), CQZString(), Status, Count));
        test::settle();
    }

    sim::DsiNetwork network;
    fuzz::DsiRemote component{network, "DMMZibSpeechInfo"};
    test::Registered<DsiSpeechInfoClient> client;
    EntertainmentService service;
};

/// The uuid of an item leads back to it, or to an earlier item that has the same.
void checkList(const EntertainmentService &service, EntertainmentService::Tag tag)
{
    constexpr quint32 ItemsChecked = 8;
    for (quint32 id = FirstId; id < FirstId + ItemsChecked; ++id) {
        const QByteArray uuid = service.uuidById(id, tag);
        service.nameByUuid(uuid, tag, Instance);
        const QList<unsigned int> ids = service.uuidToIdList(uuid, tag, Instance);
        if (!uuid.isEmpty()) {
            KIV_REQUIRE(ids.size() == 1 && ids.first() <= id);
            KIV_REQUIRE(service.uuidById(ids.first(), tag) == uuid);
        }
    }
}

} // namespace

void fuzz::feed(const QByteArray &input)
{
    using Service = EntertainmentService;
    Rig rig;
    const QSignalSpy loaded(&rig.service, &Service::deviceDataLoaded);
    rig.load(piecesOf(input));
    KIV_REQUIRE(loaded.size() == 1 && !rig.service.isAnyDeviceInInitialization());
    KIV_REQUIRE(sim::fileExists(pathOf("uuid")) != input.startsWith(test::bytes("CACA0000")));

    for (const Service::Tag tag :
         {Service::Title, Service::Artist, Service::Album, Service::Genre, Service::Composer})
        checkList(rig.service, tag);
}

QByteArrayList fuzz::seeds()
{
    const QByteArray oneUuid = "01000000 02000000 'a1'";
    const QByteArray oneName = "CACA0000 04000000 'Name'";
    return {inputOf({
        "CACA0000" + oneUuid + "03000000 02000000 't1' 02000000 't2' 02000000 't1'"
            + oneUuid.repeated(4),
        "CACA0000 03000000 'One' 00000000 05000000 'Three'",
        oneName,
        oneName,
        oneName,
        oneName,
    })};
}
