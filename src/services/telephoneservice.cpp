#include "services/telephoneservice.h"

#include "platform/io/log.h"
#include "services/most/private/telephoneservicemost_p.h"

TelephoneService::TelephoneService()
    : d(std::make_unique<TelephoneServiceMostPrivate>())
{
    kivDebug();
    d->q_ptr = this;
    d->initialize();
}

TelephoneService::~TelephoneService() = default;

SignalQuality TelephoneService::signalQuality()
{
    return d->signalQuality();
}

bool TelephoneService::hasNetworkConnection() const
{
    return d->hasNetworkConnection();
}
