#include "platform/dsi/dsiserver.h"

CDSIServer::CDSIServer(const char *interfaceName, const char *role, int majorVersion,
                       int minorVersion, bool, bool, bool)
    : DsiParty({interfaceName, role, majorVersion, minorVersion}, DSI::DataRequest)
{
}

void CDSIServer::sendNotification(unsigned int id, DSI::UpdateType type, short position,
                                  short count)
{
    const QMutexLocker locker(&m_publishMutex);
    const QList<quint32> clientIds = m_subscribers.values(id);
    for (const quint32 clientId : clientIds)
        publish(clientId, id, type, position, count);
}

void CDSIServer::cleanup()
{
    const QMutexLocker locker(&m_publishMutex);
    m_subscribers.clear();
}

void CDSIServer::deliver(const DsiMessage &message)
{
    CDSIIStream stream(message);
    if (message.type != DSI::REQUEST_NOTIFY) {
        processRequest(stream);
        return;
    }

    bool subscribe = false;
    stream >> subscribe;
    const QMutexLocker locker(&m_publishMutex);
    m_subscribers.remove(message.id, message.clientId);
    if (subscribe) {
        m_subscribers.insert(message.id, message.clientId);
        publish(message.clientId, message.id, DSI::UPDATE_COMPLETE, -1, -1);
    }
}

void CDSIServer::publish(quint32 clientId, quint32 id, DSI::UpdateType type, short position,
                         short count)
{
    const DSI::DataStateType state = getAttributeState(id);
    if (state == DSI::DATA_NOT_AVAILABLE)
        return;

    const auto result = state == DSI::DATA_OK ? DSI::RESULT_DATA_OK : DSI::RESULT_DATA_INVALID;
    CDSIOStream stream({dsiInterface(), clientId, DSI::DataResponse, result, id});
    if (state == DSI::DATA_OK)
        writeAttribute(id, stream, type, position, count);
    stream.send(DSI::NoHandle);
}
