/*
 * Keeps the clients' settings as a list of raw records. A login is answered with all of them, and
 * a store request replaces them all. collect() only sends a signal and returns: the records change
 * later, when a client's store request arrives.
 */
#include "simulator/dsi/persistencycomponent.h"

namespace sim {

namespace {

enum Id : quint32 {
    Login = 0,
    StoreData = 2,
    Data = DSI::FirstResponseId,
    Signal = DSI::FirstResponseId + 1,
};

constexpr quint32 Handle = 1;
constexpr quint32 Scope = 4;
constexpr quint32 StoreSignal = 1;

/// What stands before the data of a pack.
struct PackHead
{
    // delivery() writes these fields and store() reads them in the same order, so a change to one
    // must be made in the other.
    quint32 number = 0;
    quint32 scope = Scope;
    quint16 version = 1;
    quint16 flags = 0;
    CQZString name = {};
    quint32 timestamp = 0;
    quint32 checksum = 0;
};

} // namespace

PersistencyComponent::PersistencyComponent(DsiNetwork &network)
    : DsiComponent(network, "Persistency")
{
}

void PersistencyComponent::collect()
{
    notify(Signal, dsiPayload(Handle, Scope, StoreSignal));
}

void PersistencyComponent::receive(const DsiMessage &message)
{
    if (message.id == Login)
        respond(message, Data, delivery());
    else if (message.id == StoreData)
        store(CDSIIStream(message));
}

QByteArray PersistencyComponent::delivery() const
{
    CDSIOStream stream;
    stream << Handle << Scope << qint32(m_records.size());
    PackHead head;
    // One head serves all packs. Its number is raised before it is written, so two records go out
    // as 1 and 2, and the other fields keep their defaults.
    for (const QByteArray &record : m_records) {
        stream << ++head.number << head.scope << head.version << head.flags << head.name
               << head.timestamp << head.checksum << CQZBuffer(record);
    }
    return stream.message().payload;
}

void PersistencyComponent::store(CDSIIStream request)
{
    quint32 handle = 0;
    quint32 scope = 0;
    request >> handle >> scope;
    // The old records go first, so a request without packs leaves the store empty.
    m_records.clear();
    request.readCounted([&] {
        PackHead head;
        CQZBuffer data;
        // The head has to be read in full to reach the data behind it, though only the data is
        // kept.
        request >> head.number >> head.scope >> head.version >> head.flags >> head.name
            >> head.timestamp >> head.checksum >> data;
        m_records.append(data.bytes());
    });
}

} // namespace sim
