/*
 * Brings a tracker to its full capabilities over simulated blocks. The constructor fills the
 * provisioning, starts the tracker, adds the controllers to the manager and settles before it
 * checks the result. The setters do not touch the tracker: they change a block, then settle.
 */
#include "support/trackerrig.h"

#include "platform/most/mostservicemanager.h"

namespace test {

TrackerRig::TrackerRig()
{
    provisioning.provision("https://speech.example/main", "https://speech.example/poi",
                           "https://speech.example/msg");
    tracker.setLanguage(Language::German);
    tracker.start();

    MostServiceManager *manager = MostServiceManager::instance();
    manager->add(&dataComIpController);
    manager->add(&dummController);
    manager->add(&provisioningController);
    manager->add(&telephoneController);
    settle();

    // The tests wait for what follows from going online; without it each wait would run out.
    constexpr quint16 All =
        NetworkPermissionsTracker::DataConnection | NetworkPermissionsTracker::PoiService
        | NetworkPermissionsTracker::MsgService | NetworkPermissionsTracker::SpeechService;
    // The match is exact: a capability beyond the four fails just as a missing one does.
    if (tracker.currentCapabilities() != All)
        qFatal("The tracker of the simulated car reports the capabilities %#x instead of %#x: it "
               "does not follow the car's data connection and provisioning",
               tracker.currentCapabilities(), All);
}

void TrackerRig::setOnline(bool online)
{
    // Going offline is a loss of signal here; the data connection block stays as it is.
    telephone.setSignalStrength(online ? sim::TelephoneBlock::FourBars
                                       : sim::TelephoneBlock::NoNetwork);
    settle();
}

void TrackerRig::setSpeechActive(bool active)
{
    provisioning.setEntry("active", active ? "1" : "0");
    settle();
}

void TrackerRig::setThirdPartyActive(bool active)
{
    provisioning.setThirdPartyActive(active);
    settle();
}

} // namespace test
