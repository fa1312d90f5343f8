#pragma once

#include "services/most/datacomipcontroller.h"
#include "services/most/dummcontroller.h"
#include "services/most/dummprovisioningcontroller.h"
#include "services/most/telephonecontroller.h"
#include "services/networkpermissionstracker.h"
#include "services/telephoneservice.h"
#include "simulator/most/credentialsblock.h"
#include "simulator/most/dataconnectionblock.h"
#include "simulator/most/provisioningblock.h"
#include "simulator/most/telephoneblock.h"
#include "support/kivtest.h"

namespace test {

/// A registered, started NetworkPermissionsTracker on a bus of its own. It begins in German, with
/// all four capabilities and without the third party permission. It knows no proxy, so it emits
/// no permissionAvailable() until the credentials block is given one.
///
/// Each setter returns when the tracker has followed. After changing a block, call settle().
struct TrackerRig
{
    TrackerRig();

    /// Switches NetworkPermissionsTracker::DataConnection.
    void setOnline(bool online);
    /// Switches isOffboardTtsActive(), and NetworkPermissionsTracker::SpeechService with it.
    void setSpeechActive(bool active);
    void setThirdPartyActive(bool active);

    sim::MostBus bus;
    sim::CredentialsBlock credentials{bus};
    sim::DataConnectionBlock dataConnection{bus};
    sim::ProvisioningBlock provisioning{bus};
    sim::TelephoneBlock telephone{bus};

    Registered<DataComIpController> dataComIpController;
    Registered<DummController> dummController;
    Registered<DummProvisioningController> provisioningController;
    Registered<TelephoneController> telephoneController;
    Registered<TelephoneService> telephoneService;
    Registered<NetworkPermissionsTracker> tracker;
};

} // namespace test
