// The pieces of an input are steps: an Action, the number of a component, and for a message its
// type, its id (both big-endian) and its payload.

#include "fuzz/dsiremote.h"
#include "fuzz/fuzzer.h"
#include "platform/most/mostdatastream.h"
#include "services/dialogstatusservice.h"
#include "services/dsi/dsiconnectivityclient.h"
#include "services/dsi/dsidynvocabpimclient.h"
#include "services/dsi/dsispeechinfoclient.h"
#include "services/dsi/navigationproxy.h"
#include "services/entertainmentservice.h"
#include "services/persistency/persistency.h"
#include "services/pimservice.h"

#include <QJsonObject>
#include <QSet>

namespace {

// play() takes a step's first byte modulo ActionCount, so any byte names an action: 05 is HostActs
// and 06 is Answer again. ActionCount has to stay last, and the order is part of the input format
// that seeds() spells out.
enum Action : quint8 { Answer, Tell, Ask, Leave, Return, HostActs, ActionCount };

/// A catalogue file outside the shared folder. Reading it would delete it.
constexpr char BaitPath[] = "/dev/bait.uuid";

/// Loads a device's data whenever it changes, as a host does, and checks that each device comes and
/// goes in turn.
template<typename Service, typename Id>
void follow(Service &service, QSet<Id> &devices)
{
    // The set is captured by reference, so it has to outlive the service.
    QObject::connect(&service, &Service::deviceConnected, &service, [&devices](const Id &id) {
        KIV_REQUIRE(!devices.contains(id));
        devices.insert(id);
    });
    // QSet::remove() tells whether the id was there, so a device that leaves without having come,
    // or leaves twice, is a finding.
    QObject::connect(&service, &Service::deviceDisconnected, &service,
                     [&devices](const Id &id) { KIV_REQUIRE(devices.remove(id)); });
    QObject::connect(&service, &Service::deviceDataChanged, &service, &Service::loadDeviceData);
}

struct Rig
{
    // The handlers are connected before any client is added, so a device that is announced while
    // the clients start is counted too.
    Rig()
    {
        follow(pim, phones);
        follow(entertainment, mediaDevices);
        DsiServiceManager::instance()->add(&connectivityClient);
        DsiServiceManager::instance()->add(&pimClient);
        DsiServiceManager::instance()->add(&speechInfoClient);
        test::settle();
    }

    // The stream is taken by value because reading uses it up. Eight bytes of header come first
    // and the rest is the payload: 01 02 0200 80000002 is Tell, component 2, type 0x0200, id
    // 0x80000002. For Answer and Tell the type is a ResultType, for Ask it is that of the request.
    // Leave, Return and HostActs ignore type and id, so their steps can end after two bytes.
    void play(MostDataStream step)
    {
        quint8 action = 0, number = 0;
        quint16 type = 0;
        quint32 id = 0;
        step >> action >> number >> type >> id;
        fuzz::DsiRemote &component = components[number % std::size(components)];
        switch (action % ActionCount) {
        case Answer:
            return component.answer(id, step.readAll(), DSI::ResultType(type));
        case Tell:
            return component.notify(id, step.readAll(), DSI::ResultType(type));
        case Ask:
            return component.request(type, id, step.readAll());
        case Leave:
            return component.setPresent(false);
        case Return:
            return component.setPresent(true);
        case HostActs:
            return actAsHost(number);
        }
    }

    // The number arrives unreduced and serves as id, flag and enumerator alike: 3 asks about id 3
    // and gives startSpeechInput() a 1. The casts do not limit it either, so values up to 255 are
    // passed on.
    void actAsHost(quint8 choice)
    {
        connectivityClient.reportHybridSpeechConnectionProblem();
        pimClient.requestValidateDvsIds(choice, {choice});
        navigation.startSpeechInput({}, choice % 2);
        persistency.store(Persistency::Setting(choice), QJsonObject{{"value", choice}});
        dialogStatus.setStatus(DialogStatusService::Status(choice));
    }

    void lookAround()
    {
        test::printed(pimClient.dvsTable());
        for (const quint64 phone : qAsConst(phones))
            pim.contactsByDeviceId(phone);
        // mid() copes with a shorter list, and at most four devices are looked up. An instance id
        // of 4 gives the source id 4000001.
        for (const DsiSpeechInfoClient::DeviceInfo &device : speechInfoClient.devices().mid(0, 4)) {
            const quint32 id = device.mostInstanceId * 1000000 + 1;
            entertainment.sourceById(id, EntertainmentService::Title);
            entertainment.uuidById(id, EntertainmentService::Title);
        }
        entertainment.isAnyDeviceInInitialization();
        persistency.fetch(Persistency::Offboard);
    }

    // Members are built from top to bottom and destroyed in reverse. The components need the
    // network, and the handlers from follow() refer to the two sets, so these stand above the
    // clients and services.
    sim::DsiNetwork network;
    // A step's second byte modulo 6 is the index here, so a new order would change what existing
    // inputs mean.
    fuzz::DsiRemote components[6] = {
        {network, "ACMPlusPlus"},      {network, "DSpeechOrvPimDynVocab"},
        {network, "DMMZibSpeechInfo"}, {network, "NavZibPresentationController"},
        {network, "Persistency"},      {network, "DSpeechOrvRecognizer"},
    };
    QSet<quint64> phones;
    QSet<QByteArray> mediaDevices;

    DsiConnectivityClient connectivityClient;
    test::Registered<DsiDynVocabPimClient> pimClient;
    test::Registered<DsiSpeechInfoClient> speechInfoClient;
    NavigationProxy navigation;
    Persistency persistency{Persistency::Speech};
    DialogStatusService dialogStatus;
    PimService pim;
    EntertainmentService entertainment;
};

} // namespace

void fuzz::feed(const QByteArray &input)
{
    // Being local, this runs once, with the first input, when LLVMFuzzerInitialize() has already
    // set up the file tree. The bait is not renewed, so after an input that removed it the last
    // check would fail for the following ones too.
    [[maybe_unused]] static const bool baited =
        (sim::writeFile(BaitPath, test::bytes("CACA0000")), true);

    Rig rig;
    const QSignalSpy ready(&rig.persistency, &Persistency::ready);
    // An empty input still gives one empty step. Settling after each step lets its effects arrive
    // before the next one.
    for (const QByteArray &step : piecesOf(input)) {
        rig.play(MostDataStream(step));
        test::settle();
    }
    rig.lookAround();
    // Either ready() came once and still holds, or it never came. The spy starts after the Rig's
    // constructor, so a signal sent in there would be missed and upset the count.
    KIV_REQUIRE(ready.size() == int(rig.persistency.isReady()));
    KIV_REQUIRE(sim::fileExists(BaitPath));
}

QByteArrayList fuzz::seeds()
{
    // The last field is left open, and the seeds append 01000000 or 00000000. Unlike the numbers
    // in the header, text lengths in a payload have their low byte first, and they include the
    // final zero: 04000000 for 'usb' 00.
    const QByteArray onePhone =
        "01 01 0202 C0000000 01000000 00000000 0100000000000000 0700000000000000";
    const QByteArray oneStick = "01 02 0200 80000002 01000000 04000000 'usb' 00";
    const QByteArray twoTexts = "04000000 '/ab' 00 04000000 'xml' 00";
    return {
        inputOf({"05 00", "00 00 0204 00000000", "03 00", "04 00"}),
        inputOf({onePhone + "01000000", "00 01 0200 80000000 0B000000 '0x1 01 0x4' 00",
                 onePhone + "01000000", "00 01 0200 80000000 0B000000 '0x1 10 0x0' 00", "05 01",
                 "00 01 0200 80000001 01000000 00000000 0100000000000000", onePhone + "00000000"}),
        inputOf({oneStick + "01000000 40000000 00000000",
                 "01 02 0200 80000001" + twoTexts + "00000000 01000000",
                 "01 02 0200 80000001 04000000 'usb' 00 00000000 00000000 01000000",
                 oneStick + "03000000 40000000 00000000", oneStick + "04000000 40000000 00000000"}),
        inputOf({"01 02 0200 80000001 08000000 '../bait' 00 00000000 00000000 01000000"}),
        inputOf({"05 01", "00 03 0200 80000007" + twoTexts, "05 00",
                 "00 03 0200 80000003" + twoTexts, "00 03 0200 80000004" + twoTexts,
                 "00 03 0200 80000002", "00 03 0205 00000001", "03 03"}),
        inputOf({"00 04 0200 80000000 01000000 04000000 01000000 01000000 04000000 0100 0000"
                 "00000000 00000000 00000000 0C000000 00 '{\"a\":[1.5]}'",
                 "05 01", "01 04 0200 80000001 01000000 04000000 01000000", "00 04 0204 00000002",
                 "03 04", "04 04"}),
        inputOf({"02 05 0101 C0000000 01000000", "05 02", "02 05 0202 C0000000 07000000",
                 "02 05 0101 C0000000 00000000"}),
    };
}
