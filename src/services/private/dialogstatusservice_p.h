#pragma once

#include "services/dialogstatusservice.h"

/// The backend interface of DialogStatusService. On its own it publishes nothing.
class DialogStatusServicePrivate
{
public:
    virtual ~DialogStatusServicePrivate() = default;

    virtual void setStatus(DialogStatusService::Status) {}

    DialogStatusService::Status status = {};
};
