#pragma once

#include "platform/most/abstractmosteventfilter.h"

#include <QVector>

/// The base of every controller: it sends requests to one function block, and follows whether
/// that block is there. Hand it to MostServiceManager::add() to put it on the bus.
///
/// A controller is used on its own thread, where its signals come from the event loop and never
/// from inside a request. A request made while the block is away goes out when it connects.
/// The arguments of a request are given with Q_ARG and are written in order.
class KIV_PLATFORM_EXPORT AbstractMostController : public AbstractMostEventFilter
{
    Q_OBJECT

public:
    ~AbstractMostController() override;

Q_SIGNALS:
    /// The block is there, on the device with the logical address \a deviceAddress.
    void connected(quint16 deviceAddress);
    /// The connection is about to end. What a slot sends now still goes out.
    void aboutToDisconnect();
    /// The block has left, or the controller was removed from the MostServiceManager.
    void disconnected();

protected:
    /// The last three values are reserved.
    AbstractMostController(quint8 fblockId, quint8 instanceId, bool, quint16, quint16);

    /// Asks the block to report every change of a property, or to stop.
    void setNotificationEnabled(quint16 functionId, bool enabled);

    template<typename... Arguments>
    void invokeMostMethod(quint16 functionId, quint8 opType, const Arguments &...arguments)
    {
        request(functionId, opType, {arguments...});
    }

    /// Sets a property, and has the block answer with the value that it took.
    template<typename... Arguments>
    void setMostProperty(quint16 functionId, const Arguments &...arguments)
    {
        request(functionId, Most::SetGet, {arguments...});
    }

    /// Starts a method without asking for its result.
    template<typename... Arguments>
    void methodStart(quint16 functionId, const Arguments &...arguments)
    {
        request(functionId, Most::Start, {arguments...});
    }

    /// Starts a method and asks for its result. The handle travels, ahead of the arguments, only
    /// if the function was added as an acknowledged method.
    template<typename... Arguments>
    SenderHandle methodStartResult(quint16 functionId, const Arguments &...arguments)
    {
        const SenderHandle handle = m_lastHandle = m_lastHandle.next();
        if (isAckMethod(functionId))
            request(functionId, Most::StartResultAck, {Q_ARG(SenderHandle, handle), arguments...});
        else
            request(functionId, Most::StartResult, {arguments...});
        return handle;
    }

private:
    friend class MostServiceManager;

    enum class Link { Down, Up, Closing };

    void request(quint16 functionId, quint8 opType,
                 std::initializer_list<QGenericArgument> arguments);

    void openLink(quint16 deviceAddress);
    void closeLink();
    void finishClosing();
    void receive(const MostMessage &message);

    Link m_link = Link::Down;
    SenderHandle m_lastHandle;
    QVector<MostMessage> m_waitingRequests;
};
