/*
 * Carries the library's messages to the simulated components: send() only queues a delivery, which
 * later hands the message to each listed component with a matching interface name.
 */
#include "simulator/dsi/dsinetwork.h"

#include "platform/dsi/dsiservicemanager.h"
#include "simulator/dsi/dsicomponent.h"

namespace sim {

DsiNetwork::DsiNetwork()
{
    DsiServiceManager::instance()->setTransport(this);
}

DsiNetwork::~DsiNetwork()
{
    DsiServiceManager::instance()->setTransport(nullptr);
}

void DsiNetwork::send(const DsiMessage &message)
{
    // The message is captured by copy because the delivery runs after send() has returned. The
    // list is read at delivery, so a component destroyed in the meantime is not called.
    const auto deliver = [this, message] {
        for (DsiComponent *component : qAsConst(m_components)) {
            if (component->interfaceName() == message.interface.name)
                component->receive(message);
        }
    };
    QMetaObject::invokeMethod(this, deliver, Qt::QueuedConnection);
}

} // namespace sim
