#include "platform/dsi/dsiservicemanager.h"

#include "platform/dsi/dsiparty.h"

namespace {

std::atomic<bool> managerDestroyed{false};

} // namespace

DsiServiceManager *DsiServiceManager::instance()
{
    if (managerDestroyed)
        return nullptr;
    static DsiServiceManager manager;
    return &manager;
}

DsiServiceManager::DsiServiceManager()
    : m_thread(&DsiServiceManager::run, this)
{
}

DsiServiceManager::~DsiServiceManager()
{
    {
        const Lock lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    m_thread.join();
    managerDestroyed = true;
}

void DsiServiceManager::add(DsiParty *party)
{
    const Lock lock(m_mutex);
    if (!party || party->m_partyId != 0)
        return;

    // An id is never used twice, so nothing meant for an earlier party reaches this one.
    const quint32 partyId = party->m_partyId = ++m_lastPartyId;
    m_members.insert(partyId, {party});
    if (party->m_incoming == DSI::DataResponse && m_servers.contains(party->m_interface.name))
        postEvent(partyId, DSI::ComponentConnected);

    const auto constructed = [partyId] {
        if (DsiServiceManager *manager = instance())
            manager->release(partyId);
    };
    QMetaObject::invokeMethod(&party->m_creatorContext, constructed, Qt::QueuedConnection);
}

void DsiServiceManager::remove(DsiParty *party)
{
    if (!party)
        return;

    Lock lock(m_mutex);
    m_members.remove(party->m_partyId);
    if (!onOwnThread())
        m_changed.wait(lock, [&] { return m_calledParty != party; });
    party->m_partyId = 0;
    lock.unlock();
    party->cleanup();
}

void DsiServiceManager::setTransport(DsiTransport *transport)
{
    {
        const Lock lock(m_transportMutex);
        m_transport = transport;
    }
    {
        const Lock lock(m_mutex);
        for (auto member = m_members.cbegin(); member != m_members.cend(); ++member) {
            const DsiParty &party = *member->party;
            if (party.m_incoming == DSI::DataResponse && m_servers.contains(party.m_interface.name))
                postEvent(member.key(), DSI::ComponentDisconnected);
            post(member.key(), &DsiParty::cleanup);
        }
        m_servers.clear();
    }
    // A transport is often unplugged just before the process exits, when no callback should run.
    flush();
}

void DsiServiceManager::serverAppeared(const QByteArray &interfaceName)
{
    const Lock lock(m_mutex);
    if (m_servers.contains(interfaceName))
        return;

    m_servers.insert(interfaceName);
    for (const quint32 partyId : partiesOf(interfaceName, DSI::DataResponse))
        postEvent(partyId, DSI::ComponentConnected);
}

void DsiServiceManager::serverDisappeared(const QByteArray &interfaceName)
{
    const Lock lock(m_mutex);
    if (!m_servers.remove(interfaceName))
        return;

    for (const quint32 partyId : partiesOf(interfaceName, DSI::DataResponse))
        postEvent(partyId, DSI::ComponentDisconnected);
}

void DsiServiceManager::receive(const DsiMessage &message)
{
    const bool forAll =
        message.command == DSI::DataRequest || message.clientId == DsiMessage::AllClients;
    const Lock lock(m_mutex);
    for (const quint32 partyId : partiesOf(message.interface.name, message.command)) {
        if (forAll || partyId == message.clientId)
            post(partyId, [message](DsiParty &party) { party.deliver(message); });
    }
}

void DsiServiceManager::flush()
{
    if (onOwnThread())
        return;

    Lock lock(m_mutex);
    m_changed.wait(lock, [this, due = m_jobsPosted] { return m_jobsDone >= due || m_stopping; });
}

bool DsiServiceManager::send(const DsiMessage &message)
{
    const Lock lock(m_transportMutex);
    if (m_transport)
        m_transport->send(message);
    return m_transport != nullptr;
}

/// Lets the callbacks of a party begin, with those that were held back.
void DsiServiceManager::release(quint32 partyId)
{
    const Lock lock(m_mutex);
    const auto member = m_members.find(partyId);
    if (member == m_members.end())
        return;

    member->constructed = true;
    for (Callback &callback : std::exchange(member->heldBack, {}))
        post(partyId, std::move(callback));
}

void DsiServiceManager::run()
{
    Lock lock(m_mutex);
    while (true) {
        m_changed.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
        if (m_stopping)
            return;

        const Job job = std::move(m_jobs.front());
        m_jobs.pop_front();
        if (const auto member = m_members.constFind(job.partyId); member != m_members.cend()) {
            DsiParty *party = m_calledParty = member->party;
            lock.unlock();
            job.callback(*party);
            lock.lock();
            m_calledParty = nullptr;
        }
        ++m_jobsDone;
        m_changed.notify_all();
    }
}

bool DsiServiceManager::onOwnThread() const
{
    return std::this_thread::get_id() == m_thread.get_id();
}

void DsiServiceManager::post(quint32 partyId, Callback callback)
{
    Member &member = m_members[partyId];
    if (!member.constructed) {
        member.heldBack.push_back(std::move(callback));
        return;
    }
    m_jobs.push_back({partyId, std::move(callback)});
    ++m_jobsPosted;
    m_changed.notify_all();
}

void DsiServiceManager::postEvent(quint32 partyId, DSI::InternalEvent event)
{
    post(partyId, [event](DsiParty &party) { party.processInternalEvent(event); });
}

QList<quint32> DsiServiceManager::partiesOf(const QByteArray &interfaceName,
                                            DSI::Command incoming) const
{
    QList<quint32> partyIds;
    for (auto member = m_members.cbegin(); member != m_members.cend(); ++member) {
        const DsiParty &party = *member->party;
        if (party.m_incoming == incoming && party.m_interface.name == interfaceName)
            partyIds.append(member.key());
    }
    return partyIds;
}
