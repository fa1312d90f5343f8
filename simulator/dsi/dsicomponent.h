#pragma once

#include "platform/dsi/dsiistream.h"
#include "platform/dsi/dsiostream.h"
#include "simulator/dsi/dsinetwork.h"

namespace sim {

/// The bytes of \a values, one after the other.
template<typename... Values>
QByteArray dsiPayload(const Values &...values)
{
    CDSIOStream stream;
    (void)(stream << ... << values);
    return stream.message().payload;
}

/// Another component's end of a DSI interface, present for as long as it lives. It serves the
/// library's clients, or is a client of the library's server.
class DsiComponent
{
    Q_DISABLE_COPY(DsiComponent)

public:
    DsiComponent(DsiNetwork &network, QByteArray interfaceName);
    virtual ~DsiComponent();

    const QByteArray &interfaceName() const { return m_interfaceName; }

    /// Disconnects the library's clients, or connects them again.
    void setPresent(bool present);

protected:
    /// Gets what the library sends on this interface.
    virtual void receive(const DsiMessage &message) = 0;

    /// Answers the client that sent \a request.
    void respond(const DsiMessage &request, quint32 id, const QByteArray &payload = {},
                 DSI::ResultType result = DSI::RESULT_OK);
    /// Tells every client, unasked.
    void notify(quint32 id, const QByteArray &payload, DSI::ResultType result = DSI::RESULT_OK);
    /// Asks the library's server; \a type is a DSI::RequestType, or the result of a write.
    void request(quint32 type, quint32 id, const QByteArray &payload = {});

private:
    friend class DsiNetwork;

    DsiNetwork &m_network;
    const QByteArray m_interfaceName;
};

} // namespace sim
