#pragma once

#include "simulator/dsi/connectivitycomponent.h"
#include "simulator/dsi/dsinetwork.h"
#include "simulator/dsi/mediacomponent.h"
#include "simulator/dsi/persistencycomponent.h"
#include "simulator/dsi/phonebookcomponent.h"
#include "simulator/filetree.h"
#include "simulator/most/amfmtunerblock.h"
#include "simulator/most/auxinblock.h"
#include "simulator/most/credentialsblock.h"
#include "simulator/most/dabtunerblock.h"
#include "simulator/most/dataconnectionblock.h"
#include "simulator/most/manmachineblock.h"
#include "simulator/most/mostbus.h"
#include "simulator/most/navigationblock.h"
#include "simulator/most/provisioningblock.h"
#include "simulator/most/satradioblock.h"
#include "simulator/most/telephoneblock.h"
#include "simulator/most/vehicleblock.h"
#include "simulator/network/onlineworld.h"

namespace sim {

/// A whole car on a good day: coded, provisioned for every online service, with a phone connected,
/// a USB stick plugged in, and a map. Create it before the library's services.
struct Car
{
    static constexpr quint64 PhoneId = 1;
    static constexpr quint8 UsbInstance = 64;

    Car();

    /// A free local port, on which the recogniser looks for the speech proxy.
    quint16 recogniserPort() const { return world.ports.spare(); }

    const FileTree files;
    OnlineWorld world;

    MostBus bus;
    AmFmTunerBlock amFmTuner{bus};
    AuxInBlock usb{bus, UsbInstance};
    CredentialsBlock credentials{bus};
    DabTunerBlock dabTuner{bus};
    DataConnectionBlock dataConnection{bus};
    ManMachineBlock manMachine{bus};
    NavigationBlock navigation{bus};
    ProvisioningBlock provisioning{bus};
    SatRadioBlock satRadio{bus};
    TelephoneBlock telephone{bus};
    VehicleBlock vehicle{bus};

    DsiNetwork network;
    ConnectivityComponent connectivity{network};
    MediaComponent media{network};
    PersistencyComponent persistency{network};
    PhonebookComponent phonebook{network};
};

} // namespace sim
