#pragma once

#include "platform/io/log.h"
#include "platform/most/abstractmostcontroller.h"

#include <QHash>
#include <QSet>

#include <optional>

namespace kiv {

/// A view of a few rows of a list that is too long for one message.
///
/// The block answers a creation with an array id, and from then on reports the rows in view as
/// the status of a property with that id. This class makes the calls on behalf of its
/// \a Controller, whose friend it is, and keeps track of them; the controller gets the answers.
template<typename Controller>
class ArrayWindow
{
public:
    /// The rows of the function \a listId will arrive as the property \a propertyName.
    ArrayWindow(Controller &controller, quint16 listId, const char *propertyName)
        : m_controller(controller)
        , m_listId(listId)
        , m_propertyName(propertyName)
    {
        m_controller.addMostAckMethod(CreateMethod, "createArrayWindow");
        m_controller.addMostAckMethod(DestroyMethod, "destroyArrayWindow");
        m_controller.addMostAckMethod(MoveMethod, "moveArrayWindow");
    }

    bool isOpen() const { return m_arrayId.has_value(); }
    /// 0 while the window is not open.
    quint16 arrayId() const { return m_arrayId.value_or(0); }

    const QHash<SenderHandle, quint16> &pendingCreations() const { return m_pendingCreations; }
    bool isBeingCreated(quint16 functionId) const
    {
        return m_pendingCreations.key(functionId).isValid();
    }

    SenderHandle create(quint16 functionId, quint16 rowId, quint8 count)
    {
        const SenderHandle handle = m_controller.methodStartResult(
            CreateMethod, Q_ARG(quint16, functionId), Q_ARG(quint16, rowId), Q_ARG(quint8, count));
        m_pendingCreations.insert(handle, functionId);
        return handle;
    }

    void move(quint16 arrayId, quint16 offset)
    {
        m_controller.methodStart(MoveMethod, Q_ARG(quint16, arrayId), Q_ARG(quint8, Downwards),
                                 Q_ARG(quint16, offset), Q_ARG(quint16, 0));
    }

    void destroy(quint16 arrayId)
    {
        m_pendingDestructions.insert(
            m_controller.methodStartResult(DestroyMethod, Q_ARG(quint16, arrayId)), arrayId);
    }

    /// Ends the wait for a creation. Returns its function, or 0 for an unknown \a handle.
    quint16 takeCreation(const SenderHandle &handle) { return m_pendingCreations.take(handle); }
    /// Ends the wait for a destruction. Returns its array id, or 0 for an unknown \a handle.
    quint16 takeDestruction(const SenderHandle &handle)
    {
        return m_pendingDestructions.take(handle);
    }

    /// For when the block has left: a creation that stayed pending would block all later ones.
    void forgetPendingCalls()
    {
        m_pendingCreations.clear();
        m_pendingDestructions.clear();
    }

    enum Opening { Opened, OtherFunction, RefusedId };

    /// Takes a window that the block has created, unless it is one over another function. An
    /// array id that names another function of the controller is refused, with a warning under
    /// the \a signature of the function that took the answer: the rows would take its place.
    Opening open(quint16 functionId, quint16 arrayId, const char *signature)
    {
        if (functionId != m_listId)
            return OtherFunction;
        if (m_controller.hasMostFunction(arrayId) && !m_propertyIds.contains(arrayId)) {
            KIV_LOG(QtWarningMsg, warning)
                << signature << "Refusing the array id" << Qt::hex << Qt::showbase << arrayId
                << "that names another function";
            return RefusedId;
        }
        m_controller.addMostProperty(arrayId, m_propertyName);
        m_propertyIds.insert(arrayId);
        m_arrayId = arrayId;
        return Opened;
    }

    /// Forgets a window that the block has destroyed, unless it is another one. Its property
    /// stays registered.
    bool close(quint16 destroyedId)
    {
        if (destroyedId != arrayId())
            return false;
        m_arrayId.reset();
        return true;
    }

private:
    enum FunctionId : quint16 { CreateMethod = 0x90, DestroyMethod = 0x91, MoveMethod = 0x92 };
    enum MovingMode : quint8 { Downwards = 3 };

    Controller &m_controller;
    const quint16 m_listId;
    const QByteArray m_propertyName;
    std::optional<quint16> m_arrayId;
    QSet<quint16> m_propertyIds;                        ///< The array ids registered for the rows.
    QHash<SenderHandle, quint16> m_pendingCreations;    ///< With the function of each.
    QHash<SenderHandle, quint16> m_pendingDestructions; ///< With the array id of each.
};

} // namespace kiv
