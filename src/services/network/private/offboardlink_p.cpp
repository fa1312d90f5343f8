#include "services/network/private/offboardlink_p.h"

#include "platform/io/log.h"
#include "services/servicefactory.h"

OffboardLink::OffboardLink(QObject *user, OffboardServices::Application application)
    : m_user(user)
    , m_application(application)
{
}

OffboardServices *OffboardLink::subscribe(const char *unsubscribeSlot)
{
    m_services = ServiceFactory::instanceOf<OffboardServices>();
    if (m_services) {
        QObject::connect(m_services, SIGNAL(destroyed()), m_user, unsubscribeSlot,
                                            Qt::UniqueConnection);
    }
    return m_services;
}

void OffboardLink::unsubscribe()
{
    if (m_services)
        m_services->disconnect(m_user);
    if (m_client)
        m_client->disconnect(m_user);
    m_services = nullptr;
    m_client = nullptr;
}

HttpBackendClient *OffboardLink::client() const
{
    // A cleaned client lives on until the event loop deletes it.
    const bool isCurrent = m_services && m_services->m_httpClients.value(m_application) == m_client;
    return isCurrent ? m_client.data() : nullptr;
}

HttpBackendClient *OffboardLink::acquireClient(std::initializer_list<Wire> wires,
                                               const char *signature)
{
    HttpBackendClient *client = m_services ? m_services->createConnection(m_application) : nullptr;
    if (!client)
        return nullptr;

    kivDebugIn(signature) << "Using port:" << client->outgoingPort();
    m_client = client;
    for (const Wire &wire : wires)
        QObject::connect(client, wire.signal, m_user, wire.slot, Qt::UniqueConnection);
    return client;
}

bool OffboardLink::isConnectionValid() const
{
    return client() && client()->isConnectionValid();
}

QString OffboardLink::createRequestUrl() const
{
    return m_services ? m_services->createRequestUrl(m_application) : QString();
}

bool OffboardLink::reconnectIfNeeded() const
{
    const QPointer<QObject> user = m_user;
    return client() && client()->reconnectIfNeeded() && user && client();
}
