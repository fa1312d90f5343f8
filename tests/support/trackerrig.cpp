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
}

void TrackerRig::setOnline(bool online)
{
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
