/*
 * Logs a critical message for each operation that a backend has not overridden, and answers the
 * two queries with false.
 */
#include "services/private/networkpermissionstracker_p.h"

#include "platform/io/log.h"

void NetworkPermissionsTrackerPrivate::start()
{
    kivCritical() << "Not implemented";
}

void NetworkPermissionsTrackerPrivate::stop()
{
    kivCritical() << "Not implemented";
}

void NetworkPermissionsTrackerPrivate::updateCapabilities()
{
    // Leaves the capabilities field as it is, which is 0 unless something else has set it.
    kivCritical() << "Not implemented";
}

bool NetworkPermissionsTrackerPrivate::isOffboardTtsAvailable()
{
    kivCritical() << "Not implemented";
    return false;
}

bool NetworkPermissionsTrackerPrivate::isThirdPartyActive()
{
    kivCritical() << "Not implemented";
    return false;
}
