#pragma once

#include "services/networkpermissionstracker.h"
#include "services/servicefactory.h"

namespace kiv {

/// Connects the registered tracker to the \a user's slots updateCapabilities() and
/// unsubscribeFromNetworkPermissionsTracker(), and returns it. Null if none is registered.
inline NetworkPermissionsTracker *subscribeToTracker(QObject *user)
{
    auto *tracker = ServiceFactory::instanceOf<NetworkPermissionsTracker>();
    if (!tracker)
        return nullptr;

    QObject::connect(tracker, SIGNAL(capabilitiesChanged(quint16)), user,
                                     SLOT(updateCapabilities(quint16)), Qt::UniqueConnection);
    QObject::connect(tracker, SIGNAL(destroyed()), user,
                                     SLOT(unsubscribeFromNetworkPermissionsTracker()),
                                          Qt::UniqueConnection);
    return tracker;
}

inline void unsubscribeFromTracker(QObject *user)
{
    if (auto *tracker = ServiceFactory::instanceOf<NetworkPermissionsTracker>())
        tracker->disconnect(user);
}

} // namespace kiv
