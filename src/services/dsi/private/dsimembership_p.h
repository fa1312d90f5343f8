#pragma once

#include "platform/dsi/dsiservicemanager.h"

namespace kiv {

/// Adds a client or server to the DSI framework, if that still exists.
inline void joinDsi(DsiParty *party)
{
    if (DsiServiceManager *manager = DsiServiceManager::instance())
        manager->add(party);
}

/// Ends the callbacks of a client or server. Every DSI user's destructor begins with this, also
/// where it was the host that added it: the registry deletes its objects without asking.
inline void leaveDsi(DsiParty *party)
{
    if (DsiServiceManager *manager = DsiServiceManager::instance())
        manager->remove(party);
}

} // namespace kiv
