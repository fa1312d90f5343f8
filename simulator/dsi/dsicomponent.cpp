/*
 * Plays another component's side of a DSI interface by handing its messages straight to the
 * DsiServiceManager. In the other direction the network finds the component in its list, by
 * interface name, and calls receive().
 */
#include "simulator/dsi/dsicomponent.h"

#include "platform/dsi/dsiservicemanager.h"

namespace sim {

DsiComponent::DsiComponent(DsiNetwork &network, QByteArray interfaceName)
    : m_network(network)
    , m_interfaceName(std::move(interfaceName))
{
    // The component is listed before its interface is announced, and the destructor undoes the two
    // steps in reverse order.
    m_network.m_components.append(this);
    setPresent(true);
}

DsiComponent::~DsiComponent()
{
    setPresent(false);
    m_network.m_components.removeOne(this);
}

// Only the service manager is told. The component stays in the network's list, so a message sent
// on its interface is still delivered.
void DsiComponent::setPresent(bool present)
{
    if (present)
        DsiServiceManager::instance()->serverAppeared(m_interfaceName);
    else
        DsiServiceManager::instance()->serverDisappeared(m_interfaceName);
}

void DsiComponent::respond(const DsiMessage &request, quint32 id, const QByteArray &payload,
                           DSI::ResultType result)
{
    DsiServiceManager::instance()->receive({{m_interfaceName},
                                            request.clientId,
                                            DSI::DataResponse,
                                            result,
                                            id,
                                            request.handle,
                                            payload});
}

void DsiComponent::notify(quint32 id, const QByteArray &payload, DSI::ResultType result)
{
    // There is no request to answer, so the client id and the handle are those of a default
    // DsiMessage.
    respond({}, id, payload, result);
}

void DsiComponent::request(quint32 type, quint32 id, const QByteArray &payload)
{
    constexpr quint32 OwnClientId = 1000;
    // The type travels in the field where respond() puts its result, so the same call can carry
    // the result of a write.
    DsiServiceManager::instance()->receive(
        {{m_interfaceName}, OwnClientId, DSI::DataRequest, type, id, DSI::NoHandle, payload});
}

} // namespace sim
