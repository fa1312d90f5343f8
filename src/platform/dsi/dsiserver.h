#pragma once

#include "platform/dsi/dsiistream.h"
#include "platform/dsi/dsiostream.h"
#include "platform/dsi/dsiparty.h"

#include <QMultiHash>
#include <QMutex>

/// The server end of a DSI interface. It keeps the subscriptions to its attributes, and sends a
/// new subscriber the value that an attribute has. See DsiParty for the callbacks.
class KIV_PLATFORM_EXPORT CDSIServer : public DsiParty
{
protected:
    /// The last three values are reserved.
    CDSIServer(const char *interfaceName, const char *role, int majorVersion, int minorVersion,
               bool, bool, bool);

    /// Sends an attribute to its subscribers. It calls getAttributeState() and writeAttribute()
    /// before it returns, so hold no lock that these take. Thread-safe.
    void sendNotification(unsigned int id, DSI::UpdateType type, short position, short count);

    void cleanup() override;
    virtual void processRequest(CDSIIStream &stream) = 0;
    virtual DSI::DataStateType getAttributeState(unsigned int id) = 0;
    virtual void setAttributeState(unsigned int id, DSI::DataStateType state) = 0;
    virtual void writeAttribute(unsigned int id, CDSIOStream &stream, DSI::UpdateType type,
                                short position, short count) = 0;
    /// The id of the response that answers a request, or -1.
    virtual int getResponse(unsigned int requestId) = 0;
    /// Whether a response is still owed.
    virtual bool getResponseState(unsigned int responseId) = 0;
    virtual void setResponseState(unsigned int responseId, bool owed) = 0;

private:
    void deliver(const DsiMessage &message) final;
    void publish(quint32 clientId, quint32 id, DSI::UpdateType type, short position, short count);

    /// Held from reading a value until it is sent, so an old one cannot overtake a new one.
    QMutex m_publishMutex;
    QMultiHash<quint32, quint32> m_subscribers; ///< From attribute id to client id.
};
