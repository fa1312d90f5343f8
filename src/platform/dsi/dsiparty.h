#pragma once

#include "platform/dsi/dsitransport.h"

#include <QObject>

#include <atomic>

/// What CDSIClient and CDSIServer share: one end of a DSI interface.
///
/// Callbacks run on the framework's thread. The destructor of the most derived class must begin by
/// removing the object from the DsiServiceManager, while all that the callbacks touch is alive.
class KIV_PLATFORM_EXPORT DsiParty
{
    Q_DISABLE_COPY(DsiParty)

public:
    virtual ~DsiParty();

    const DsiInterface &dsiInterface() const { return m_interface; }
    /// Tells this party from others of its interface; 0 while it is not added.
    quint32 partyId() const { return m_partyId; }

protected:
    DsiParty(DsiInterface interface, DSI::Command incoming);

    /// A client's server has come or gone.
    virtual void processInternalEvent(DSI::InternalEvent event);
    /// Forgets the other end; called when the party is removed or the transport is unplugged.
    virtual void cleanup() {}

private:
    friend class DsiServiceManager;

    virtual void deliver(const DsiMessage &message) = 0;

    const DsiInterface m_interface;
    const DSI::Command m_incoming;
    std::atomic<quint32> m_partyId{0};
    /// Receives the event that shows the creating thread to be back in its event loop.
    QObject m_creatorContext;
};
