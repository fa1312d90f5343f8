#include "services/radioservice.h"

#include "services/most/private/radioservicemost_p.h"

RadioService::RadioService()
    : d(std::make_unique<RadioServiceMostPrivate>())
{
    qRegisterMetaType<RadioType>();
    d->q_ptr = this;
    d->initialize();
}

RadioService::~RadioService() = default;

void RadioService::makeSnapshot()
{
    d->makeSnapshot();
}

QList<RadioStation> RadioService::sdarsStations() const
{
    return d->stations.value(RadioType::Sdars);
}

QList<RadioStation> RadioService::findByGenre(RadioStation::Genre genre) const
{
    return d->findByGenre(genre);
}

QList<RadioStation> RadioService::findByName(const QString &name) const
{
    return d->findByName(name);
}
