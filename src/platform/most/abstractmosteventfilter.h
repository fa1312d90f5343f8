#pragma once

#include "platform/most/mosttransport.h"
#include "platform/most/senderhandle.h"

#include <QHash>
#include <QObject>

/// Turns the messages of one function block into the signals of the derived class.
///
/// A signal is found by the function's name, begun in lower case, and an ending. Its arguments are
/// read from the payload in order, so its signature is the layout on the bus; a last QByteArray
/// or list takes the rest. Of several overloads the one with the most arguments is emitted, and a
/// signal that is not declared is skipped. A message whose arguments cannot all be read whole is
/// dropped with a warning; a list leaves out, with a warning, a last record that the payload cuts.
class KIV_PLATFORM_EXPORT AbstractMostEventFilter : public QObject
{
    Q_OBJECT

public:
    MostBlock block() const { return m_block; }
    quint8 instanceId() const { return m_block.instanceId; }

protected:
    AbstractMostEventFilter(quint8 fblockId, quint8 instanceId);

    /// Emits nameChanged(...) and nameFailed(quint8, QByteArray).
    void addMostProperty(quint16 functionId, const QByteArray &name);
    /// Emits nameSucceeded(...) and nameFailed(quint8, QByteArray).
    void addMostMethod(quint16 functionId, const QByteArray &name);
    /// Emits nameAccepted(SenderHandle), nameSucceeded(SenderHandle, ...) and
    /// nameFailed(SenderHandle, quint8, QByteArray).
    void addMostAckMethod(quint16 functionId, const QByteArray &name);
    /// Whether a function with this id has been added.
    bool hasMostFunction(quint16 functionId) const { return m_functions.contains(functionId); }

private:
    friend class AbstractMostController;

    enum class Kind { Property, Method, AckMethod };

    struct Function
    {
        Kind kind = Kind::Property;
        QByteArray name;
    };

    static const char *signalEnding(Kind kind, quint8 opType);
    bool isAckMethod(quint16 functionId) const;
    void dispatch(const MostMessage &message);
    void emitFromPayload(const QMetaMethod &signal, const QByteArray &payload);

    const MostBlock m_block;
    QHash<quint16, Function> m_functions;
};
