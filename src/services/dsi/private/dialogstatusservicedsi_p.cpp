#include "services/dsi/private/dialogstatusservicedsi_p.h"

#include "platform/io/log.h"
#include "services/dsi/private/dsimembership_p.h"

namespace {

enum AttributeId : quint32 { StatusAttribute = DSI::FirstAttributeId };

} // namespace

DialogStatusServiceDsiPrivate::DialogStatusServiceDsiPrivate()
    : CDSIServer("DSpeechOrvRecognizer", "RecognizerStatusService", 0, 3, false, false, false)
{
    kiv::joinDsi(this);
}

DialogStatusServiceDsiPrivate::~DialogStatusServiceDsiPrivate()
{
    kiv::leaveDsi(this);
}

void DialogStatusServiceDsiPrivate::setStatus(DialogStatusService::Status newStatus)
{
    QMutexLocker locker(&m_mutex);
    const bool changed = m_state != DSI::DATA_OK || status != newStatus;
    status = newStatus;
    m_state = DSI::DATA_OK;
    locker.unlock();

    if (changed)
        sendNotification(StatusAttribute, DSI::UPDATE_COMPLETE, -1, -1);
}

void DialogStatusServiceDsiPrivate::processRequest(CDSIIStream &stream)
{
    if (stream.id() != StatusAttribute) {
        kivDebug() << "Unsupported requestId:" << stream.id();
        return;
    }

    // A peer writes the attribute. The subscribers are not told.
    const QMutexLocker locker(&m_mutex);
    m_state = stream.result() == DSI::RESULT_DATA_OK ? DSI::DATA_OK : DSI::DATA_INVALID;
    if (m_state == DSI::DATA_OK) {
        qint32 value = 0;
        stream >> value;
        status = DialogStatusService::Status(value);
    }
}

DSI::DataStateType DialogStatusServiceDsiPrivate::getAttributeState(unsigned int id)
{
    if (id != StatusAttribute) {
        kivPlainDebug() << "Unsupported id" << id;
        return DSI::DATA_NOT_AVAILABLE;
    }
    const QMutexLocker locker(&m_mutex);
    return m_state;
}

void DialogStatusServiceDsiPrivate::writeAttribute(unsigned int id, CDSIOStream &stream,
                                                   DSI::UpdateType, short, short)
{
    const QMutexLocker locker(&m_mutex);
    if (id == StatusAttribute && !stream.hasError())
        stream << qint32(status);
}
