#include "simulator/most/mostbus.h"

#include "platform/most/mostservicemanager.h"
#include "simulator/most/functionblock.h"

namespace sim {

MostBus::MostBus()
{
    MostServiceManager::instance()->setTransport(this);
}

MostBus::~MostBus()
{
    MostServiceManager::instance()->setTransport(nullptr);
}

void MostBus::send(const MostMessage &message)
{
    for (FunctionBlock *block : qAsConst(m_blocks)) {
        if (block->address() == message.block)
            block->receive(message);
    }
}

} // namespace sim
