// The pieces of an input are the number of a rig, and then steps: an Action, the number of one of
// the rig's controllers, and for a message its function id, its operation type and its payload.
// Between them the rigs hold every controller, each together with those that share a facade.

#include "fuzz/fuzzer.h"
#include "platform/most/mostdatastream.h"
#include "platform/most/mostservicemanager.h"
#include "services/most/amfmtunercontroller.h"
#include "services/most/auxincontroller.h"
#include "services/most/connectionmastercontroller.h"
#include "services/most/dabtunercontroller.h"
#include "services/most/datacomipcontroller.h"
#include "services/most/dummcontroller.h"
#include "services/most/dummprovisioningcontroller.h"
#include "services/most/kombiinterfacecontroller.h"
#include "services/most/manmachinecontroller.h"
#include "services/most/mobileofficecontroller.h"
#include "services/most/navigationinfocontroller.h"
#include "services/most/navigationstdcontroller.h"
#include "services/most/satradiocontroller.h"
#include "services/most/streamables/mobileofficestreams.h"
#include "services/most/streamables/navigationmoststreams.h"
#include "services/most/streamables/tunerstreams.h"
#include "services/most/streamables/tvmoststreams.h"
#include "services/most/telephonecontroller.h"
#include "services/most/tvtunercontroller.h"
#include "services/most/vehiclecontroller.h"
#include "services/networkpermissionstracker.h"
#include "services/radioservice.h"
#include "services/systemsettings.h"
#include "services/telephoneservice.h"
#include "simulator/coding/vehiclecoding.h"
#include "simulator/most/mostbus.h"

#include <array>

using test::Registered;

namespace {

// A step's first byte counts modulo ActionCount, so 4 is Message again. ActionCount has to stay
// last, and the seeds rely on the order.
enum Action : quint8 { Message, Leave, Return, HostActs, ActionCount };

using Controllers = QVector<AbstractMostController *>;

/// In each rig, act() does what a host would, and check() runs after the last step.
struct RadioRig
{
    RadioRig()
    {
        // The rows are taken from the signal itself, so they are printed as they arrive and not in
        // check().
        QObject::connect(&tv, &TvTunerController::tvBrowserListChanged,
                         [](int, int, int, int, const QList<TvTunerController::TvProgram> &rows) {
                             test::printed(rows);
                         });
    }

    // The number is unused; what matters is where the step falls. The first radio seed takes a
    // snapshot between two station lists.
    void act(quint8) { radio.makeSnapshot(); }

    void check()
    {
        test::printed(amFm.stationsByBand(WaveBandExt::FM));
        test::printed(dab.services());
        test::printed(sat.categories());
        test::printed(sat.extendedChannels());
        // The result is dropped: the call just has to cope with an empty genre.
        radio.findByGenre({});

        // Each channel needs one extended entry and one station, even if the last message brought
        // only part of the list.
        KIV_REQUIRE(sat.extendedChannels().size() == sat.channels().size());
        KIV_REQUIRE(radio.sdarsStations().size() == sat.channels().size());
        // mid(0, 1) is the first station or an empty list, so having no channels needs no case of
        // its own.
        for (const RadioStation &station : radio.sdarsStations().mid(0, 1))
            KIV_REQUIRE(!radio.findByName(station.name).isEmpty());
        // value(0) is a default service if there are none, and name is then empty. The search has
        // to find nothing for an empty name and at least one service for any other.
        const QString name = dab.services().value(0).serviceLongName;
        KIV_REQUIRE(dab.findServiceByName(name).isEmpty() == name.isEmpty());
    }

    Registered<AmFmTunerController> amFm;
    Registered<DabTunerController> dab;
    Registered<SatRadioController> sat;
    TvTunerController tv;
    RadioService radio;
    // A step's second byte modulo the size picks from this list, here 02 for sat, and play() adds
    // the controllers in this order. The pointers lead to members of this very rig, so a copy of
    // the list is valid only as long as the rig is.
    const Controllers controllers{&amFm, &dab, &sat, &tv};
};

struct NetworkRig
{
    // The tracker starts before play() reports any block of the rig as present, so it has to
    // follow each arrival from then on.
    NetworkRig()
    {
        tracker.setLanguage(Language::German);
        tracker.start();
    }

    // The language is cast without a limit, so 255 reaches the tracker as Language(255). The
    // signal quality is asked for in whatever state the blocks are, and its value is dropped.
    void act(quint8 choice)
    {
        telephoneService.signalQuality();
        tracker.setLanguage(Language(choice));
    }

    void check()
    {
        test::printed(dataCom.accessStatus());
        const quint16 capabilities = tracker.currentCapabilities();
        // The bit has to be set exactly when dataCom and telephoneService both have a network; one
        // of them is not enough.
        KIV_REQUIRE(bool(capabilities & NetworkPermissionsTracker::DataConnection)
                    == (dataCom.hasNetworkConnection() && telephoneService.hasNetworkConnection()));
        // A listener that knows only the signal must have the present value: the last one
        // announced, or 0 if there was none.
        KIV_REQUIRE(capabilities == (announced.isEmpty() ? 0 : announced.last().first().toUInt()));
        // Once a permission was announced, the one the tracker holds must name a proxy port, even
        // if blocks have left since.
        KIV_REQUIRE(permitted.isEmpty() || tracker.permission().proxyPort != 0);
    }

    Registered<DataComIpController> dataCom;
    Registered<DummController> credentials;
    Registered<DummProvisioningController> provisioning;
    Registered<TelephoneController> telephone;
    Registered<TelephoneService> telephoneService;
    NetworkPermissionsTracker tracker;
    // Member initializers run before the constructor's body, so both spies already listen when
    // tracker.start() is called. They have to stay below tracker, which they observe.
    QSignalSpy announced{&tracker, SIGNAL(capabilitiesChanged(quint16))};
    QSignalSpy permitted{&tracker, SIGNAL(permissionAvailable(NetworkPermission))};
    const Controllers controllers{&dataCom, &credentials, &provisioning, &telephone};
};

struct MediaRig
{
    // act() requests one of the two, so 3 means b2, while check() asks about both. An id that was
    // never requested has to pass the checks as well.
    static constexpr const char *Uuids[] = {"a1", "b2"};

    void act(quint8 choice)
    {
        auxIn.requestFieldDataById(Uuids[choice % std::size(Uuids)],
                                   AuxInController::FilterField(1),
                                   AuxInController::FilterField(0));
    }

    /// No lookup leaves the host waiting for a block that has gone.
    void check()
    {
        // With the controller removed and everything settled, no request may be left open. Before
        // that, one could still be neither answered nor failed, and the first check below would
        // not hold.
        MostServiceManager::instance()->remove(&auxIn);
        test::settle();
        for (const char *uuid : Uuids) {
            KIV_REQUIRE(auxIn.hasReply(uuid) != auxIn.hasFailed(uuid));
            // Reading uses up the reply. Afterwards the uuid has to count as failed, whether there
            // was a reply before or not.
            auxIn.fieldData(uuid);
            KIV_REQUIRE(auxIn.hasFailed(uuid));
        }
    }

    AuxInController auxIn{AuxInController::Usb1};
    const Controllers controllers{&auxIn};
};

struct NavigationRig
{
    void act(quint8 choice)
    {
        // Nothing pairs these calls: an input may open the window twice or close one that was
        // never opened. A seed opens, closes and opens again with 03 00, 03 01, 03 00.
        if (choice % 2 == 0)
            navigation.initializeArrayWindow();
        else
            navigation.destroyArrayWindow();
    }

    void check()
    {
        test::printed(navigation.locationInputSummary());
        test::printed(navigation.locationInputResultList());
        // Both ways of asking for the country must agree, whatever the last message was.
        KIV_REQUIRE(navigation.country() == navigation.extractCountry());
        // An update may still be running at the end, hence the one start more. Three starts go
        // with two or three finishes, and a finish without a start breaks the rule.
        KIV_REQUIRE(started.size() == finished.size() || started.size() == finished.size() + 1);
        // A host sends back what it has got.
        navigation.liLocationDescriptionSet(1, navigation.activeLocationDescription());
    }

    NavigationStdController navigation;
    NavigationInfoController position;
    // Both spies exist before play() adds the controllers, so they see every update that a step
    // starts or finishes.
    QSignalSpy started{&navigation, SIGNAL(mapDatabaseUpdateStarted())};
    QSignalSpy finished{&navigation, SIGNAL(mapDatabaseUpdateFinished())};
    const Controllers controllers{&navigation, &position};
};

struct CabinRig
{
    // The number is passed on as it is, from 0 to 255, with no check that such a connection
    // exists.
    void act(quint8 choice) { connectionMaster.buildHighSyncConnection(choice); }

    void check()
    {
        test::printed(mobileOffice.deviceMaps());
        test::printed(mobileOffice.calls());
        connectionMaster.connectionStatus(1);
        // The length is fixed whatever came in. The seeds send seven characters and then seven FF
        // bytes, and it has to be 17 without any message, too.
        KIV_REQUIRE(vehicle.longVinNumber().size() == 17);
    }

    MobileOfficeController mobileOffice;
    ConnectionMasterController connectionMaster;
    KombiInterfaceController cluster;
    ManMachineController manMachine;
    VehicleController vehicle;
    const Controllers controllers{&mobileOffice, &connectionMaster, &cluster, &manMachine,
                                  &vehicle};
};

// Blocks appear here at the start and again for Return, so one that comes back has the address it
// had before.
constexpr quint16 DeviceAddress = 0x0101;

// A message is five bytes of header and then its payload: 00 02 0D43 0C is Message, controller 2,
// function 0x0D43, operation type 0x0C. The block is not read from the input but taken from the
// chosen controller, so no message is addressed to a block outside the rig.
template<typename Rig>
void playStep(Rig &rig, MostDataStream step)
{
    quint8 action = 0, number = 0;
    MostMessage message;
    step >> action >> number >> message.functionId >> message.opType;
    message.block = rig.controllers.at(number % rig.controllers.size())->block();
    message.payload = step.readAll();

    // Leave and Return need no more than the block, so their steps can be two bytes long. HostActs
    // hands over the whole number, not the index made from it.
    switch (action % ActionCount) {
    case Message:
        return MostServiceManager::instance()->receive(message);
    case Leave:
        return MostServiceManager::instance()->blockDisappeared(message.block);
    case Return:
        return MostServiceManager::instance()->blockAppeared(message.block, DeviceAddress);
    case HostActs:
        return rig.act(number);
    }
}

// Plays one input on a rig of its own. The bus is declared first, so the rig is destroyed while
// the bus is still there.
template<typename Rig>
void play(const QByteArrayList &steps)
{
    const sim::MostBus bus;
    Rig rig;
    // Each controller is added before its block appears, so the manager knows it by then. The
    // first step finds all blocks present, and Leave can take them away.
    for (AbstractMostController *controller : rig.controllers) {
        MostServiceManager::instance()->add(controller);
        MostServiceManager::instance()->blockAppeared(controller->block(), DeviceAddress);
    }
    test::settle();
    // Settling after each step completes its effects before the next one, and before check() looks
    // at the result.
    for (const QByteArray &step : steps) {
        playStep(rig, MostDataStream(step));
        test::settle();
    }
    rig.check();
}

// Sets the country and the equipment code first and only then asks whether the library sees
// satellite radio, so the result tells if the coding took effect.
bool codeForSatelliteRadio()
{
    sim::VehicleCoding coding;
    coding.set(sim::VehicleCoding::RadioCountry, int(SystemSettings::RadioCountry::US));
    coding.set(sim::VehicleCoding::Sdars, 1);
    return SystemSettings::hasSdars();
}

} // namespace

void fuzz::feed(const QByteArray &input)
{
    // The coding is done once per process, ahead of the first rig. Its result is kept and required
    // for each input.
    static const bool coded = codeForSatelliteRadio();
    KIV_REQUIRE(coded);

    // The instances of play() share one signature, so the array can deduce its type and size. An
    // input's first byte modulo 5 picks the rig: 07 is MediaRig. A new rig belongs at the end, or
    // the seeds would land in the wrong ones.
    constexpr std::array Rigs = {play<RadioRig>, play<NetworkRig>, play<MediaRig>,
                                 play<NavigationRig>, play<CabinRig>};
    QByteArrayList steps = piecesOf(input);
    // piecesOf() gives at least one piece, so takeFirst() has something to take. An empty
    // QByteArray still points to a zero byte, which makes an empty input a RadioRig without steps.
    const auto number = quint8(*steps.takeFirst().constData());
    Rigs[number % Rigs.size()](steps);
}

QByteArrayList fuzz::seeds()
{
    const QByteArray text = "02 'Ab' 00";
    const QByteArray station = "01" + text + "01 00018704 D312 00 0A 50 01 00 01 00 00 00 00";
    const QByteArray service =
        "0001 01" + text + text + "10BC E0" + text + text + "0000D210 0000 0A 0001 00036E90";
    const QByteArray channel = "0001 0002" + text + text + "04 0001 0002 01 00 00";
    const QByteArray programme =
        "0001" + text + "0005 01 01" + text + "14 0F 15 00 14 1E 00 02 00 03";
    // The seeds put one byte between this and grantRest, first 00 and later 01, so that the same
    // message comes in both forms.
    const QByteArray grant = "00 00 0252 0C 01 2A 00 00";
    const QByteArray grantRest =
        "00 00 00 00" + text + "00" + text + "02 '30000-30015' 00 00 01 00 00" + text + text;
    // Gives a spelling and not bytes, since inputOf() converts the step as a whole. For "active"
    // and "1" it is 0001 02 'speech2text' 00 02 'active' 00 02 '1' 00.
    const auto entry = [](const QByteArray &key, const QByteArray &value) {
        return "0001 02 'speech2text' 00 02 '" + key + "' 00 02 '" + value + "' 00";
    };
    const QByteArray town = "00000001 0002 01" + text;
    const QByteArray row = "0001 0002 00 0001 0001" + town;
    // Left open at the end: the seed adds 01 00 and then 00 00, each with four texts, and so sends
    // two versions of one message.
    const QByteArray version = "00 00 0C85 0C 0000 00 0001 0000 00 00000001 01 00";
    const QByteArray call = "00 00 0D75 0C 0000 00 0001" + text + text
                            + "01 02 '24 12 26' 00 02 '18:30' 00 01 07 0001 00 01";
    // Stands directly behind operation type 0F, but behind 09 only after two more bytes.
    const QByteArray failure = "06 01";

    // The first piece of each input is the rig's index in feed(), from 00 to 04. In the steps, the
    // second byte is an index into that rig's controllers, except after 03, where act() gets it.
    QByteArrayList seeds = {
        inputOf({"00", "00 00 0C02 0C 00 00" + station + station, "03 00",
                 "00 00 0C02 0C 02 00" + station, "00 00 0C08 0C 00 00" + station,
                 "00 00 0C0A 0C 00 00" + station, "00 00 0C02 0F" + failure}),
        inputOf({"00", "00 01 0C0A 0C 0000 00" + service, "00 01 0C0A 0C 0001 00" + service}),
        inputOf({"00", "00 02 0D43 0C 00 00 0001 01 'Pop' 00 00 0050 0000",
                 "00 02 0D44 0C 0000 00" + channel, "00 02 0D44 0C 0001 00" + channel}),
        inputOf({"00", "00 03 0090 0D 0001 0E00", "00 03 0E00 0C 0000 00 0002 0000" + programme,
                 "00 03 0E00 0C 0000 00 0002 0001" + programme, "01 03", "02 03",
                 "00 03 0091 0D 0002", "00 03 0090 09 0003" + failure}),

        inputOf({"01", "00 03 0423 0C 00 00 1E 00", grant + "00" + grantRest, "00 00 0250 0A 0001",
                 "00 00 0250 0D 0001 00", grant + "01" + grantRest,
                 "00 01 0D33 0C 0000 01 1F90 02 '10.0.0.1' 00" + text + text,
                 "00 02 0C50 0C 0000 00" + entry("active", "1") + entry("url", "https://a:1/b"),
                 "00 03 0423 0C 01 00 FF", "00 00 0250 09 0002" + failure}),
        inputOf({"01",
                 "00 02 0C50 0C 0000 00" + entry("poi_active", "1") + entry("msg_active", "1")
                     + entry("poi_providername", "http://a/b") + entry("msg_providername", "/c")
                     + entry("msg_version", "1.0") + entry("third_party_alexa", "1")
                     + entry("transfer", "chunked") + entry("url", "http://[::1]/%41"),
                 "03 01"}),

        inputOf(
            {"02", "00 00 0C9A 0C 00 00 01 02 00 00" + text, "03 00", "00 00 0CA1 0D 0001 04 0007",
             "00 00 0CA3 0D 0002 0009", "00 00 0CA0 0C 0000 00 0001 04 0007 0009 02 00 00",
             "00 00 0CA4 0D 0003 00000000 0001 00000002 01 04 10000003 01 B2" + text + "00000001",
             "00 00 0CA4 0D 0004 00000001 0001 00000002 01 01 03 01 A1" + text,
             "00 00 0CA2 0D 0005"}),
        inputOf({"02", "03 00", "03 01", "00 00 0CA1 09 0001" + failure,
                 "00 00 0CA1 0D 0002 04 0007", "00 00 0CA3 0D 0003 0009",
                 "00 00 0CA0 0C 0001 00 0001 04 0007 0009 03 00 00", "00 00 0CA3 09 0003" + failure,
                 "00 00 0CA4 09 0004" + failure}),

        inputOf({"03", "03 00", "00 00 0090 0D 0001 0E00", "00 00 0E00 0C 0000 00 0000 0000" + row,
                 "00 00 0E00 0C 0000 00 0001 0000" + row, "00 00 0E00 0C 0000 00 0001 0001" + row,
                 "03 01", "00 00 0091 0D 0002", "03 00", "00 00 0090 09 0003" + failure}),
        inputOf({"03", "00 00 023C 0C 02", "00 00 0C31 0C 01 02",
                 version + "01 00" + text.repeated(4), version + "00 00" + text.repeated(4),
                 "00 00 0251 0D 0001 00000001 00000002", "00 00 0444 0D 0001" + town,
                 "00 00 0D00 0C" + text, "00 00 0433 0C 64 65 0000 00"}),
        inputOf({"03", "00 01 0202 0C 00000001 00000002", "00 01 020F 0C 0000" + text.repeated(5)}),

        inputOf({"04", call, "00 00 0D0A 0C 0000 010203040506 01 07", "00 00 0D0A 0C 0000"}),
        inputOf({"04", "03 01", "00 01 0053 09 0001" + failure, "00 01 0054 09 0002" + failure,
                 "00 01 0C03 0C 0000 0001 02", "00 01 0C03 0C 0001 0002 01"}),
        inputOf({"04", "00 02 0515 0C 0000 01 12 1E 00 18 04 0C 07EA", "00 02 0515 0F" + failure,
                 "00 03 0200 0C 01", "00 03 0201 0C 0000 01 02", "00 04 0C75 0C 'AB12345'",
                 "00 04 0C75 0C FFFFFFFFFFFFFF"}),
    };

    // An active location input, for each way in which a descriptor travels.
    const QByteArray summary = "00 00 0CEC 0C 0000 0001 000A 01 00 00000001 00000002 00000001 0001";
    // Each of the eight values gets an input of its own, so one that is rejected cannot keep the
    // others from being read. Their first byte, such as 01 or 38, tells the ways apart.
    for (const QByteArray &value : QByteArrayList{
             "01" + text, "05 FFFE", "12 0102030405060708", "15 0002 ABCD", "1B 00000001" + text,
             "21 00" + town, "25 01 00000002 00000003" + text + "00", "38 00000001" + text}) {
        seeds.append(inputOf({"03", summary + value}));
    }
    return seeds;
}
