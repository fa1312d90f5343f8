/*
 * Passes each status to the DSI implementation, which the service creates and owns for its whole
 * life.
 */
#include "services/dialogstatusservice.h"

#include "services/dsi/private/dialogstatusservicedsi_p.h"

DialogStatusService::DialogStatusService()
    : d(std::make_unique<DialogStatusServiceDsiPrivate>())
{
}

DialogStatusService::~DialogStatusService() = default;

void DialogStatusService::setStatus(DialogStatusService::Status status)
{
    d->setStatus(status);
}
