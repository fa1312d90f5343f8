#pragma once

#include "platform/dsi/dsiistream.h"
#include "platform/dsi/dsiostream.h"
#include "platform/dsi/dsiparty.h"

/// The client end of a DSI interface. Requests may be sent from any thread; see DsiParty for the
/// callbacks.
class KIV_PLATFORM_EXPORT CDSIClient : public DsiParty
{
public:
    bool isComponentConnected() const { return m_connected; }

    /// Subscribes to a response or an attribute. Returns the handle, or DSI::NoHandle when not
    /// connected.
    int setNotification(unsigned int id);

protected:
    CDSIClient(const char *interfaceName, const char *role, int majorVersion, int minorVersion);

    /// Sends the request \a id with \a values in order. Returns as setNotification() does.
    template<typename... Values>
    int sendRequest(DSI::RequestType type, quint32 id, const Values &...values) const
    {
        CDSIOStream stream(*this, type, DSI::DataRequest, id);
        (void)(stream << ... << values);
        return stream.send(DSI::NoHandle);
    }

    /// How the log names a response or an attribute.
    virtual QByteArray getUpdateIDString(quint32 id) const;
    virtual void componentConnected() {}
    virtual void componentDisconnected() {}
    void processInternalEvent(DSI::InternalEvent event) override;
    void cleanup() override;
    virtual void processResponse(CDSIIStream &stream) = 0;

private:
    void deliver(const DsiMessage &message) final;

    std::atomic<bool> m_connected{false};
};
