/*
 * Hands the public calls to the backend that the constructor creates. Two getters read its fields
 * directly, so they answer with whatever it last put there.
 */
#include "services/networkpermissionstracker.h"

#include "services/most/private/networkpermissionstrackermost_p.h"

NetworkPermissionsTracker::NetworkPermissionsTracker()
    : d(std::make_unique<NetworkPermissionsTrackerMostPrivate>())
{
    qRegisterMetaType<NetworkPermission>();
    d->q_ptr = this;
}

NetworkPermissionsTracker::~NetworkPermissionsTracker() = default;

quint16 NetworkPermissionsTracker::currentCapabilities() const
{
    return d->capabilities;
}

const NetworkPermission &NetworkPermissionsTracker::permission() const
{
    // This refers to the backend's own field, so later changes show through it, and it dies with
    // the tracker.
    return d->permission;
}

void NetworkPermissionsTracker::setLanguage(Language language)
{
    // Stored first, because updateCapabilities() takes no argument and must find the language in
    // this field.
    d->language = language;
    d->updateCapabilities();
}

void NetworkPermissionsTracker::updateCapabilities()
{
    d->updateCapabilities();
}

bool NetworkPermissionsTracker::isOffboardTtsActive()
{
    return d->isOffboardTtsAvailable();
}

bool NetworkPermissionsTracker::isThirdPartyActive()
{
    return d->isThirdPartyActive();
}

void NetworkPermissionsTracker::start()
{
    d->start();
}

void NetworkPermissionsTracker::stop()
{
    d->stop();
}
