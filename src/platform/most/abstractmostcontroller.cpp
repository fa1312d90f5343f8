#include "platform/most/abstractmostcontroller.h"

#include "platform/io/log.h"
#include "platform/most/mostdatastream.h"
#include "platform/most/mostservicemanager.h"

#include <QPointer>

namespace {

constexpr quint16 OwnDeviceAddress = 0x0100;

// A block that is not fitted never connects, while the host may go on asking it.
constexpr int MaxWaitingRequests = 256;

} // namespace

AbstractMostController::AbstractMostController(quint8 fblockId, quint8 instanceId, bool, quint16,
                                               quint16)
    : AbstractMostEventFilter(fblockId, instanceId)
{
}

AbstractMostController::~AbstractMostController()
{
    if (MostServiceManager *manager = MostServiceManager::instance())
        manager->forget(this);
}

void AbstractMostController::setNotificationEnabled(quint16 functionId, bool enabled)
{
    invokeMostMethod(Most::NotificationFunction, Most::Set,
                     Q_ARG(quint8, enabled ? Most::SetFunction : Most::ClearFunction),
                     Q_ARG(quint16, OwnDeviceAddress), Q_ARG(quint16, quint16(functionId << 4)));
}

void AbstractMostController::request(quint16 functionId, quint8 opType,
                                     std::initializer_list<QGenericArgument> arguments)
{
    MostDataStream stream;
    for (const QGenericArgument &argument : arguments) {
        const int type = QMetaType::type(argument.name());
        if (!MostDataStream::hasStreamOperators(type)) {
            kivWarning() << "No stream operators for" << argument.name();
            return;
        }
        stream << QVariant(type, argument.data());
    }

    const MostMessage message{block(), functionId, opType, stream.data()};
    if (m_link != Link::Down)
        MostServiceManager::instance()->send(message);
    else if (m_waitingRequests.size() < MaxWaitingRequests)
        m_waitingRequests.append(message);
    else
        kivWarning() << metaObject()->className() << "drops a request: its block stays away";
}

void AbstractMostController::openLink(quint16 deviceAddress)
{
    const QPointer<QObject> alive(this);
    finishClosing();
    if (!alive)
        return;

    m_link = Link::Up;
    for (const MostMessage &message : std::exchange(m_waitingRequests, {}))
        MostServiceManager::instance()->send(message);
    emit connected(deviceAddress);
}

void AbstractMostController::closeLink()
{
    if (m_link == Link::Down) {
        emit disconnected();
    } else if (m_link == Link::Up) {
        m_link = Link::Closing;
        const QPointer<QObject> alive(this);
        emit aboutToDisconnect();
        // Queued behind the answers that the last requests got at once.
        if (alive)
            QMetaObject::invokeMethod(this, &AbstractMostController::finishClosing,
                                      Qt::QueuedConnection);
    }
}

void AbstractMostController::finishClosing()
{
    if (m_link == Link::Closing) {
        m_link = Link::Down;
        emit disconnected();
    }
}

void AbstractMostController::receive(const MostMessage &message)
{
    if (m_link != Link::Down)
        dispatch(message);
}
