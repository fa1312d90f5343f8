#pragma once

#include "services/networkpermissionstracker.h"

/// The backend interface of NetworkPermissionsTracker. On its own it permits nothing.
class NetworkPermissionsTrackerPrivate
{
public:
    virtual ~NetworkPermissionsTrackerPrivate() = default;

    virtual void start();
    virtual void stop();
    virtual void updateCapabilities();
    virtual bool isOffboardTtsAvailable();
    virtual bool isThirdPartyActive();

    NetworkPermissionsTracker *q_ptr = nullptr;
    NetworkPermission permission;
    quint16 capabilities = 0;
    Language language = Language::None;
};
