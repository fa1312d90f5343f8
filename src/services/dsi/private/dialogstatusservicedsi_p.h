#pragma once

#include "platform/dsi/dsiserver.h"
#include "services/private/dialogstatusservice_p.h"

#include <QMutex>

/// Backs DialogStatusService with a DSI server whose one attribute is the status.
class DialogStatusServiceDsiPrivate final : public DialogStatusServicePrivate, public CDSIServer
{
public:
    DialogStatusServiceDsiPrivate();
    ~DialogStatusServiceDsiPrivate() override;

    void setStatus(DialogStatusService::Status newStatus) override;

private:
    void processRequest(CDSIIStream &stream) override;
    DSI::DataStateType getAttributeState(unsigned int id) override;
    void setAttributeState(unsigned int, DSI::DataStateType) override {}
    void writeAttribute(unsigned int id, CDSIOStream &stream, DSI::UpdateType, short,
                        short) override;
    int getResponse(unsigned int) override { return -1; }
    bool getResponseState(unsigned int) override { return false; }
    void setResponseState(unsigned int, bool) override {}

    QMutex m_mutex; ///< Guards status and m_state, which the framework's thread uses too.
    DSI::DataStateType m_state = DSI::DATA_NOT_AVAILABLE;
};
