/*
 * Checks that a NavigationInfoController decodes positions and addresses, writes them back
 * unchanged, and reports nothing for a record cut short. From the addresses it also derives
 * separate signals for a new city and a new country. These depend on the previous address, so the
 * order of the reports in that test matters.
 */
#include "services/most/navigationinfocontroller.h"
#include "support/kivtest.h"
#include "support/mostpeer.h"

using namespace test;
using Controller = NavigationInfoController;

namespace {

// An address is a two-byte number, here 258, and five strings, each between 02 and 00. House
// number and crossing are fixed.
QByteArray address(const QByteArray &country, const QByteArray &city, const QByteArray &street)
{
    return "0102 02'" + country + "'00 02'" + city + "'00 02'" + street + "'00 02'7a'00 02'Quay'00";
}

struct Rig
{
    Rig() { block.attach(controller); }

    sim::MostBus bus;
    MostPeer block{bus, {0xCD, 1}};
    Controller controller;
};

} // namespace

class TestNavigationInfoController : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void reportsWholeRecords()
    {
        Rig rig;
        const QSignalSpy positions(&rig.controller, &Controller::positionChanged);
        const QSignalSpy addresses(&rig.controller, &Controller::currentPositionDataChanged);
        // FFFFFFFE must come out as 4294967294, which shows that the coordinates are read as
        // unsigned numbers.
        const QByteArray point = "FFFFFFFE 00010002";
        const QByteArray place = address("Norway", "Bodø", "Main");

        for (const auto &[functionId, payload] : {std::pair(0x202, point), {0x20F, place}}) {
            rig.block.putEveryCut(functionId, Most::Status, payload);
            rig.block.status(functionId, payload);
        }

        QCOMPARE(rig.block.takeRequests(),
                 QStringList({mostSubscription(0x202), mostSubscription(0x20F)}));
        // One signal each: the cuts raised none, since neither record is reported in part.
        QVERIFY(positions.count() == 1 && addresses.count() == 1);
        const auto position = positions.first().first().value<Position>();
        const auto data = addresses.first().first().value<PositionData>();
        QCOMPARE(
            printed(position).trimmed(),
            "NavigationInfoController::CurrentPosition { longitude: 4294967294, latitude: 65538 }");
        QCOMPARE(printed(data).trimmed(),
                 R"(NavigationInfoController::PositionData { position: 258, Country: "Norway", )"
                 R"(City: "Bodø", Street: "Main", HouseNumber: "7a", Crossing: "Quay" })");
        QCOMPARE(sim::mostPayload(position, data), bytes(point + place));
    }

    void announcesANewCityAndCountry()
    {
        // Declared before the Rig so that it outlives the controller whose signals write to it.
        QStringList events;
        Rig rig;
        connect(&rig.controller, &Controller::currentCityChanged, this,
                [&](const QString &city) { events << "city " + city; });
        connect(&rig.controller, &Controller::currentCountryChanged, this,
                [&](const QString &country) { events << "country " + country; });

        // City and country are empty, as they were at the start, so nothing is announced.
        rig.block.status(0x20F, address("", "", "Main"));
        rig.block.status(0x20F, address("Norway", "Oslo", "Main"));
        // Another street alone is no news.
        rig.block.status(0x20F, address("Norway", "Oslo", "Side"));
        // The comparison heeds case, so OSLO is a new city, while the unchanged country stays
        // silent.
        rig.block.status(0x20F, address("Norway", "OSLO", "Side"));
        rig.block.status(0x20F, address("Sweden", "OSLO", "Side"));

        QCOMPARE(events,
                 QStringList({"city Oslo", "country Norway", "city OSLO", "country Sweden"}));
    }
};

KIV_TEST_MAIN(TestNavigationInfoController)
#include "tst_navigationinfocontroller.moc"
