#include "platform/most/mostservicemanager.h"

#include "platform/most/abstractmostcontroller.h"

#include <atomic>

namespace {

/// Calls \a operation from the event loop of \a controller, unless that is deleted first.
template<typename Operation, typename... Arguments>
void post(AbstractMostController *controller, Operation operation, Arguments... arguments)
{
    const auto call = [=] { (controller->*operation)(arguments...); };
    QMetaObject::invokeMethod(controller, call, Qt::QueuedConnection);
}

std::atomic<bool> managerDestroyed{false};

// Made when the platform is loaded, the manager is destroyed only when the platform is unloaded,
// after the libraries that use it: the service registry deletes controllers while they go.
void makeManager()
{
    MostServiceManager::instance();
}

} // namespace

Q_CONSTRUCTOR_FUNCTION(makeManager)

MostServiceManager *MostServiceManager::instance()
{
    if (managerDestroyed)
        return nullptr;
    static MostServiceManager manager;
    return &manager;
}

MostServiceManager::~MostServiceManager()
{
    managerDestroyed = true;
}

void MostServiceManager::add(AbstractMostController *controller)
{
    const QMutexLocker locker(&m_mutex);
    if (!controller || m_added.contains(controller))
        return;

    m_added.append(controller);
    if (!m_listeners.contains(controller))
        m_listeners.append(controller);
    if (const auto present = findBlock(controller->block()); present != m_blocks.end())
        post(controller, &AbstractMostController::openLink, present->deviceAddress);
}

void MostServiceManager::remove(AbstractMostController *controller)
{
    const QMutexLocker locker(&m_mutex);
    if (!controller)
        return;

    m_added.removeOne(controller);
    post(controller, &AbstractMostController::closeLink);
}

void MostServiceManager::setTransport(MostTransport *transport)
{
    const QMutexLocker locker(&m_mutex);
    while (!m_blocks.isEmpty())
        blockDisappeared(m_blocks.constLast().block);
    m_transport = transport;
}

void MostServiceManager::blockAppeared(MostBlock block, quint16 deviceAddress)
{
    const QMutexLocker locker(&m_mutex);
    if (findBlock(block) != m_blocks.end())
        return;

    m_blocks.append({block, deviceAddress});
    for (AbstractMostController *controller : qAsConst(m_added)) {
        if (controller->block() == block)
            post(controller, &AbstractMostController::openLink, deviceAddress);
    }
}

void MostServiceManager::blockDisappeared(MostBlock block)
{
    const QMutexLocker locker(&m_mutex);
    const auto present = findBlock(block);
    if (present == m_blocks.end())
        return;

    m_blocks.erase(present);
    for (AbstractMostController *controller : qAsConst(m_added)) {
        if (controller->block() == block)
            post(controller, &AbstractMostController::closeLink);
    }
}

void MostServiceManager::receive(const MostMessage &message)
{
    const QMutexLocker locker(&m_mutex);
    for (AbstractMostController *controller : qAsConst(m_listeners)) {
        if (controller->block() == message.block)
            post(controller, &AbstractMostController::receive, message);
    }
}

void MostServiceManager::send(const MostMessage &message)
{
    const QMutexLocker locker(&m_mutex);
    if (m_transport)
        m_transport->send(message);
}

void MostServiceManager::forget(AbstractMostController *controller)
{
    const QMutexLocker locker(&m_mutex);
    m_added.removeOne(controller);
    m_listeners.removeOne(controller);
}

QVector<MostServiceManager::PresentBlock>::iterator MostServiceManager::findBlock(MostBlock block)
{
    return std::find_if(m_blocks.begin(), m_blocks.end(),
                        [block](const PresentBlock &present) { return present.block == block; });
}
