// The whole road, wired as a host wires it: from the bytes on the MOST bus, through the tracker,
// OffboardServices, the proxy and TLS, to the backend's reply.

#include "platform/most/mostservicemanager.h"
#include "services/most/datacomipcontroller.h"
#include "services/most/dummcontroller.h"
#include "services/most/dummprovisioningcontroller.h"
#include "services/most/telephonecontroller.h"
#include "services/most/vehiclecontroller.h"
#include "services/network/languagelistdownloader.h"
#include "services/networkpermissionstracker.h"
#include "services/telephoneservice.h"
#include "simulator/coding/vehiclecoding.h"
#include "simulator/most/credentialsblock.h"
#include "simulator/most/dataconnectionblock.h"
#include "simulator/most/provisioningblock.h"
#include "simulator/most/telephoneblock.h"
#include "simulator/most/vehicleblock.h"
#include "simulator/network/onlineworld.h"
#include "support/kivtest.h"

using namespace test;

namespace {

struct Host
{
    Host()
    {
        QObject::connect(&tracker, SIGNAL(permissionAvailable(NetworkPermission)), &services,
                                          SLOT(setConnectionDetails(NetworkPermission)));
        QObject::connect(
            &vehicle, &VehicleController::shortVinAvailable, &services,
            [this](const QByteArray &vin) { services.setTokenWithShortVin(vin, "HU-1.2", {}); });
        services.setTokenWithLongVin(vehicle.longVinNumber(), vehicle.isLongVinFaked(), "HU-1.2",
                                     {});
        tracker.start();
        for (AbstractMostController *controller : std::initializer_list<AbstractMostController *>{
                 &grant, &credentials, &provisioning, &telephone, &vehicle})
            MostServiceManager::instance()->add(controller);
    }

    Registered<NetworkPermissionsTracker> tracker;
    Registered<OffboardServices> services;
    Registered<TelephoneService> telephoneService;
    Registered<DataComIpController> grant;
    Registered<DummController> credentials;
    Registered<DummProvisioningController> provisioning;
    Registered<TelephoneController> telephone;
    Registered<VehicleController> vehicle;
};

} // namespace

class TestGoingOnline : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fromTheBusToTheBackendsReply()
    {
        const LogCapture log;
        sim::VehicleCoding().setLongVin("ORV0123456AB12345");
        sim::OnlineWorld world;
        world.proxy.requireCredentials("car", "s3cret");
        const QByteArray endpoint =
            "speech.example.com:" + QByteArray::number(world.backend.port());

        sim::MostBus bus;
        const sim::TelephoneBlock telephone(bus);
        const sim::VehicleBlock vehicle(bus);
        sim::DataConnectionBlock dataConnection(bus);
        dataConnection.setPortRange(world.ports.low() + 3, world.ports.high());
        sim::CredentialsBlock credentials(bus);
        credentials.setProxy("127.0.0.1", world.proxy.port(), "car", "s3cret");
        sim::ProvisioningBlock provisioning(bus);
        provisioning.provision("https://" + endpoint + "/speech%20v2", {}, {});

        const Host host;
        LanguageListDownloader downloader;
        QSignalSpy available(&downloader, &Downloader::fileAvailable);
        downloader.initialize();
        QVERIFY(available.wait(30000));

        const QByteArray token = "HU-Version: HU-1.2\r\n"
                                 "ORV-LONGVIN: ORV0123456AB12345\r\n"
                                 "ORV-VIN: ORV0123456AB12345\r\n";
        QCOMPARE(world.proxy.requests().size(), 1);
        const sim::Request tunnel = world.proxy.requests().constFirst();
        QCOMPARE(tunnel.sourcePort, world.ports.low() + 3);
        QCOMPARE(tunnel.head, "CONNECT " + endpoint + " HTTP/1.1\r\nHost: " + endpoint
                                  + "\r\nProxy-Authorization: Basic Y2FyOnMzY3JldA==\r\n" + token
                                  + "\r\n");
        QCOMPARE(world.backend.receivedBytes(), "GET /speech%20v2/language HTTP/1.1\r\n"
                                                "Accept: application/json\r\n"
                                                "Content-Length: 0\r\n"
                                                "HU-Version: HU-1.2\r\n"
                                                "Host: "
                                                    + endpoint
                                                    + "\r\n"
                                                      "ORV-LONGVIN: ORV0123456AB12345\r\n"
                                                      "ORV-VIN: ORV0123456AB12345\r\n\r\n");
        QCOMPARE(downloader.getLanguageList(), QStringList({"1", "Deutsch", "2", "English"}));
        QVERIFY(!log.text().contains("s3cret") && !log.text().contains("Y2FyOnMzY3JldA"));
    }

    void cleanup() { settle(); }
};

KIV_TEST_MAIN(TestGoingOnline)
#include "tst_goingonline.moc"
