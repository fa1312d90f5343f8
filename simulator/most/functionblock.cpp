#include "simulator/most/functionblock.h"

#include "platform/most/mostservicemanager.h"

namespace sim {

namespace {

constexpr quint16 DeviceAddress = 0x0101;

} // namespace

FunctionBlock::FunctionBlock(MostBus &bus, MostBlock address)
    : m_bus(bus)
    , m_address(address)
{
    m_bus.m_blocks.append(this);
    setPresent(true);
}

FunctionBlock::~FunctionBlock()
{
    setPresent(false);
    m_bus.m_blocks.removeOne(this);
}

void FunctionBlock::setPresent(bool present)
{
    if (present) {
        MostServiceManager::instance()->blockAppeared(m_address, DeviceAddress);
    } else {
        m_notified.clear();
        MostServiceManager::instance()->blockDisappeared(m_address);
    }
}

void FunctionBlock::setProperty(quint16 functionId, const QByteArray &payload)
{
    m_properties.insert(functionId, payload);
    if (m_notified.contains(functionId))
        sendStatus(functionId);
}

void FunctionBlock::receive(const MostMessage &request)
{
    if (request.functionId == Most::NotificationFunction) {
        changeSubscription(MostDataStream(request.payload));
    } else if (request.opType == Most::Get) {
        sendStatus(request.functionId);
    } else {
        Call call{request.functionId, request.opType == Most::StartResultAck, 0,
                  MostDataStream(request.payload)};
        if (call.acknowledged)
            call.arguments >> call.handle;
        handleCall(call);
    }
}

void FunctionBlock::succeed(const Call &call, const QByteArray &result)
{
    if (call.acknowledged)
        send(call.functionId, Most::ResultAck, mostPayload(call.handle) + result);
    else
        send(call.functionId, Most::Result, result);
}

void FunctionBlock::fail(const Call &call, quint8 errorCode)
{
    if (call.acknowledged)
        send(call.functionId, Most::ErrorAck, mostPayload(call.handle, errorCode));
    else
        send(call.functionId, Most::Error, mostPayload(errorCode));
}

void FunctionBlock::send(quint16 functionId, Most::OpType opType, const QByteArray &payload)
{
    MostServiceManager::instance()->receive({m_address, functionId, opType, payload});
}

void FunctionBlock::changeSubscription(MostDataStream request)
{
    quint8 control = 0;
    quint16 subscriber = 0;
    quint16 paddedId = 0;
    request >> control >> subscriber >> paddedId;

    const quint16 functionId = paddedId >> 4;
    if (control == Most::SetFunction) {
        m_notified.insert(functionId);
        sendStatus(functionId);
    } else {
        m_notified.remove(functionId);
    }
}

void FunctionBlock::sendStatus(quint16 functionId)
{
    if (m_properties.contains(functionId))
        send(functionId, Most::Status, m_properties.value(functionId));
}

} // namespace sim
