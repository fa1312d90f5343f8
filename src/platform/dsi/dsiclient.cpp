#include "platform/dsi/dsiclient.h"

#include "platform/io/log.h"

CDSIClient::CDSIClient(const char *interfaceName, const char *role, int majorVersion,
                       int minorVersion)
    : DsiParty({interfaceName, role, majorVersion, minorVersion}, DSI::DataResponse)
{
}

int CDSIClient::setNotification(unsigned int id)
{
    return sendRequest(DSI::REQUEST_NOTIFY, id, true);
}

QByteArray CDSIClient::getUpdateIDString(quint32 id) const
{
    return dsiInterface().name + " 0x" + QByteArray::number(id, 16);
}

void CDSIClient::processInternalEvent(DSI::InternalEvent event)
{
    m_connected = event == DSI::ComponentConnected;
    if (m_connected)
        componentConnected();
    else
        componentDisconnected();
}

void CDSIClient::cleanup()
{
    m_connected = false;
}

void CDSIClient::deliver(const DsiMessage &message)
{
    if (!m_connected) {
        kivDebug() << "Not connected, dropping" << getUpdateIDString(message.id);
        return;
    }
    CDSIIStream stream(message);
    processResponse(stream);
}
