#pragma once

#include "platform/most/mostdatastream.h"
#include "simulator/most/mostbus.h"

#include <QHash>
#include <QSet>

namespace sim {

/// The bytes of \a values, one after the other.
template<typename... Values>
QByteArray mostPayload(const Values &...values)
{
    MostDataStream stream;
    (void)(stream << ... << values);
    return stream.data();
}

/// A function block, on the bus for as long as it lives. It keeps its properties, answers Get,
/// and notifies those who subscribed; a derived class adds the methods.
class FunctionBlock
{
    Q_DISABLE_COPY(FunctionBlock)

public:
    FunctionBlock(MostBus &bus, MostBlock address);
    virtual ~FunctionBlock();

    MostBlock address() const { return m_address; }

    /// Takes the block off the bus, where it forgets its subscriptions, or puts it back.
    void setPresent(bool present);

    /// Gives a property the payload of its status.
    void setProperty(quint16 functionId, const QByteArray &payload);

protected:
    /// A request that is neither a subscription nor a Get.
    struct Call
    {
        quint16 functionId;
        bool acknowledged;
        quint16 handle; ///< Of an acknowledged call; it is not among the arguments.
        MostDataStream arguments;
    };

    virtual void receive(const MostMessage &request);
    virtual void handleCall(Call &) {}

    void succeed(const Call &call, const QByteArray &result = {});
    void fail(const Call &call, quint8 errorCode);
    void send(quint16 functionId, Most::OpType opType, const QByteArray &payload);

private:
    friend class MostBus;

    void changeSubscription(MostDataStream request);
    void sendStatus(quint16 functionId);

    MostBus &m_bus;
    const MostBlock m_address;
    QHash<quint16, QByteArray> m_properties;
    QSet<quint16> m_notified;
};

} // namespace sim
