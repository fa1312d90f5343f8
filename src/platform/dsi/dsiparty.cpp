#include "platform/dsi/dsiparty.h"

#include "platform/dsi/dsiservicemanager.h"

DsiParty::DsiParty(DsiInterface interface, DSI::Command incoming)
    : m_interface(std::move(interface))
    , m_incoming(incoming)
{
}

DsiParty::~DsiParty()
{
    // Too late to be safe against a running callback, but it leaves no dangling pointer.
    if (DsiServiceManager *manager = m_partyId ? DsiServiceManager::instance() : nullptr)
        manager->remove(this);
}

void DsiParty::processInternalEvent(DSI::InternalEvent) {}
