#include "platform/most/abstractmosteventfilter.h"

#include "platform/io/log.h"
#include "platform/most/mostdatastream.h"

#include <QMetaMethod>

#include <array>

namespace {

constexpr int MaxArguments = 10;

QMetaMethod findSignal(const QMetaObject &metaObject, const QByteArray &name)
{
    QMetaMethod found;
    for (int i = 0; i < metaObject.methodCount(); ++i) {
        const QMetaMethod method = metaObject.method(i);
        if (method.methodType() == QMetaMethod::Signal && method.name() == name
            && method.parameterCount() > (found.isValid() ? found.parameterCount() : -1)) {
            found = method;
        }
    }
    return found;
}

} // namespace

AbstractMostEventFilter::AbstractMostEventFilter(quint8 fblockId, quint8 instanceId)
    : m_block{fblockId, instanceId}
{
    qRegisterMetaType<SenderHandle>();
}

void AbstractMostEventFilter::addMostProperty(quint16 functionId, const QByteArray &name)
{
    m_functions.insert(functionId, {Kind::Property, name});
}

void AbstractMostEventFilter::addMostMethod(quint16 functionId, const QByteArray &name)
{
    m_functions.insert(functionId, {Kind::Method, name});
}

void AbstractMostEventFilter::addMostAckMethod(quint16 functionId, const QByteArray &name)
{
    m_functions.insert(functionId, {Kind::AckMethod, name});
}

const char *AbstractMostEventFilter::signalEnding(Kind kind, quint8 opType)
{
    static constexpr struct
    {
        Kind kind;
        Most::OpType opType;
        const char *ending;
    } Endings[] = {
        {Kind::Property, Most::Status, "Changed"},
        {Kind::Property, Most::Error, "Failed"},
        {Kind::Method, Most::Result, "Succeeded"},
        {Kind::Method, Most::Error, "Failed"},
        {Kind::AckMethod, Most::ProcessingAck, "Accepted"},
        {Kind::AckMethod, Most::ResultAck, "Succeeded"},
        {Kind::AckMethod, Most::ErrorAck, "Failed"},
    };
    for (const auto &entry : Endings) {
        if (entry.kind == kind && entry.opType == opType)
            return entry.ending;
    }
    return nullptr;
}

bool AbstractMostEventFilter::isAckMethod(quint16 functionId) const
{
    return m_functions.value(functionId).kind == Kind::AckMethod;
}

void AbstractMostEventFilter::dispatch(const MostMessage &message)
{
    const auto function = m_functions.constFind(message.functionId);
    if (function == m_functions.cend()) {
        kivWarning() << metaObject()->className() << "drops a message for the unknown function"
                     << Qt::hex << Qt::showbase << message.functionId;
        return;
    }
    const char *ending = signalEnding(function->kind, message.opType);
    if (!ending) {
        kivDebug() << function->name << "has no signal for operation type" << message.opType;
        return;
    }

    const QByteArray name = function->name.left(1).toLower() + function->name.mid(1) + ending;
    if (const QMetaMethod signal = findSignal(*metaObject(), name); signal.isValid())
        emitFromPayload(signal, message.payload);
}

void AbstractMostEventFilter::emitFromPayload(const QMetaMethod &signal, const QByteArray &payload)
{
    MostDataStream stream(payload);
    std::array<QVariant, MaxArguments> values;
    std::array<QGenericArgument, MaxArguments> args;

    for (int i = 0; i < qMin(signal.parameterCount(), MaxArguments); ++i) {
        const int type = signal.parameterType(i);
        if (!MostDataStream::hasStreamOperators(type)) {
            kivWarning() << "No stream operators for argument" << i << "of"
                         << signal.methodSignature();
            return;
        }
        values[i] = QVariant(type, nullptr);
        stream >> values[i];
        // A record cut inside its fields would be taken with the rest of them zeroed.
        if (stream.status() == MostDataStream::ReadPastEnd) {
            kivWarning() << "Dropping a payload of" << payload.size() << "bytes, too short for"
                         << signal.methodSignature();
            return;
        }
        args[i] = QGenericArgument(values[i].typeName(), values[i].constData());
    }
    if (stream.status() == MostDataStream::CutRecordDropped) {
        kivWarning() << "Dropping the last record of a payload of" << payload.size()
                     << "bytes, cut short, for" << signal.methodSignature();
    }
    signal.invoke(this, Qt::DirectConnection, args[0], args[1], args[2], args[3], args[4], args[5],
                  args[6], args[7], args[8], args[9]);
}
