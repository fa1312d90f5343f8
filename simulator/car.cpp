/*
 * Brings the simulated car to its ready state: coding, online access, phone, USB stick and towns.
 * The constructor body runs after the members exist, so the file tree is already the file root
 * when the coding is written, and the blocks and components are there to be filled. The media
 * component and the AUX-in block are given the same titles, so that both describe one stick.
 */
#include "simulator/car.h"

#include "simulator/coding/vehiclecoding.h"

namespace sim {

namespace {

void code(Car &car)
{
    // The values belong to different items, which is why two of them may be 0.
    enum Value : unsigned int { Orv = 0, EceRadio = 0, EceNavigation = 1, EceRegion = 10 };

    VehicleCoding coding;
    coding.set(VehicleCoding::Brand, Orv);
    coding.set(VehicleCoding::NavigationVariant, EceNavigation);
    coding.set(VehicleCoding::Sdars, false);
    coding.set(VehicleCoding::Speech, true);
    coding.set(VehicleCoding::Tts, true);
    coding.set(VehicleCoding::NumberOfMicrophones, 2);
    coding.set(VehicleCoding::RadioCountry, EceRadio);
    coding.set(VehicleCoding::CountryRegion, EceRegion);

    const QByteArray chassisNumber = "AB12345";
    // The prefix has 10 characters and the chassis number 7, which makes the 17 that the coding
    // library reads. The vehicle block gets the last 7 alone, so both sources agree on the car.
    coding.setLongVin("ORV0123456" + chassisNumber);
    car.vehicle.setChassisNumber(chassisNumber);
    writeFile("/opt/sys/etc/zib_version.txt", "ZIB-1711\n");
}

/// Has the function blocks tell the way into the car's OnlineWorld.
void provision(Car &car)
{
    const NetworkPermission &way = car.world.permission;
    // The three service addresses share this scheme, host and port, and differ only in their
    // paths.
    const QString backend = QString("https://%1:%2").arg(way.urlHost).arg(way.urlPort);

    car.dataConnection.setPortRange(way.outgoingPortLow, way.outgoingPortHigh);
    car.credentials.setProxy(way.proxyAddress, way.proxyPort, way.proxyUserName, way.proxyPassword);
    car.provisioning.provision(backend + way.urlPath, backend + way.poiPath, backend + way.msgPath);
    car.provisioning.setThirdPartyActive(true);
}

void connectPhone(Car &car)
{
    // The braces hold id, first name, last name, numbers and cities, in that order. The type of
    // each number stays 0.
    car.phonebook.setPhonebook(Car::PhoneId,
                               {{1, "Ada", "Lindqvist", {{"+44 7700 900123"}}, {"Newbury"}},
                                {2, "Omar", "Haddad", {{"+44 7700 900456"}}, {"Bath"}},
                                {3, "Zoë", "Marsh", {{"+44 1632 960789"}}, {"York"}}});
}

void plugInUsbStick(Car &car)
{
    MediaComponent::Catalogue catalogue;
    catalogue.titles = {{"a1", "First Gear"}, {"a2", "The Long Way Round"}, {"a3", "Lay-by"}};
    catalogue.artists = {{"b1", "The Hard Shoulders"}};
    catalogue.albums = {{"c1", "Ring Road"}};
    catalogue.genres = {{"d1", "Rock"}};
    // The instance number ties this device to the AUX-in block, which was built with the same one.
    car.media.plugIn("usb-stick", Car::UsbInstance, catalogue);

    QVector<AuxInBlock::Item> items;
    // The block identifies a title by raw bytes, the catalogue by text: "a1" becomes the single
    // byte 0xA1.
    for (const MediaComponent::Item &title : qAsConst(catalogue.titles))
        items.append({QByteArray::fromHex(title.uuid), title.name});
    car.usb.setItems(items);
}

} // namespace

Car::Car()
{
    code(*this);
    provision(*this);
    connectPhone(*this);
    plugInUsbStick(*this);
    navigation.setTowns({"Bath", "Newbury", "Newmarket", "Newquay", "York"});
}

} // namespace sim
