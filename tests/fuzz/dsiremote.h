#pragma once

#include "platform/dsi/dsiservicemanager.h"
#include "simulator/dsi/dsicomponent.h"
#include "simulator/dsi/dsinetwork.h"

namespace fuzz {

/// A component that sends whatever it is given, and keeps nothing but the last message it got.
class DsiRemote : public sim::DsiComponent
{
public:
    using DsiComponent::DsiComponent;
    using DsiComponent::notify;
    using DsiComponent::request;

    /// Answers the last request.
    void answer(quint32 id, const QByteArray &payload, DSI::ResultType result = DSI::RESULT_OK)
    {
        respond(m_lastMessage, id, payload, result);
    }

private:
    void receive(const DsiMessage &message) override { m_lastMessage = message; }

    DsiMessage m_lastMessage;
};

} // namespace fuzz
