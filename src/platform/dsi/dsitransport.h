#pragma once

#include "platform/dsi/dsi.h"

#include <QByteArray>

/// What a client and a server agree on. Messages are routed by the name alone.
struct DsiInterface
{
    QByteArray name;
    QByteArray role = {};
    int majorVersion = 0;
    int minorVersion = 0;
};

struct DsiMessage
{
    /// A response with this client id goes to every client of the interface.
    static constexpr quint32 AllClients = 0;

    DsiInterface interface;
    quint32 clientId = AllClients; ///< Who sends the request, or gets the response.
    DSI::Command command = DSI::DataRequest;
    quint32 type = DSI::REQUEST; ///< A DSI::RequestType or a DSI::ResultType.
    quint32 id = 0;
    int handle = DSI::NoHandle;
    QByteArray payload = {};
};

/// The way out to the other components. The way in is DsiServiceManager.
class KIV_PLATFORM_EXPORT DsiTransport
{
public:
    virtual ~DsiTransport() = default;

    /// Called on any thread, but by one at a time. It may answer before it returns.
    virtual void send(const DsiMessage &message) = 0;
};
