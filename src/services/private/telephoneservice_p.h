#pragma once

#include "services/telephoneservice.h"

/// The backend interface of TelephoneService. On its own it knows of no phone module.
class TelephoneServicePrivate
{
public:
    virtual ~TelephoneServicePrivate() = default;

    virtual void initialize() {}
    virtual SignalQuality signalQuality() { return {}; }
    virtual bool hasNetworkConnection() const { return false; }

    TelephoneService *q_ptr = nullptr;
};
