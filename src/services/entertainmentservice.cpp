/*
 * Forwards the look-ups and load requests of the public class to a private object, which is
 * created and connected to its provider in the constructor.
 */
#include "services/entertainmentservice.h"

#include "services/dsi/private/entertainmentdsiservice_p.h"

EntertainmentService::EntertainmentService(QObject *parent)
    : QObject(parent)
    , d(std::make_unique<EntertainmentDsiServicePrivate>())
{
    // The back pointer comes first, so that it is already set for anything that
    // connectToProvider() runs.
    d->q_ptr = this;
    d->connectToProvider();
}

// Defaulted here and not in the header, because std::unique_ptr needs the complete private class
// to delete it, and the header has no more than a forward declaration.
EntertainmentService::~EntertainmentService() = default;

QByteArray EntertainmentService::uuidById(quint32 id, Tag tag) const
{
    return d->uuidById(id, tag);
}

QList<unsigned int> EntertainmentService::uuidToIdList(const QByteArray &uuid, Tag tag,
                                                       quint32 mostInstanceId) const
{
    return d->uuidToIdList(uuid, tag, mostInstanceId);
}

EntertainmentService::Source EntertainmentService::sourceById(quint32 id, Tag tag) const
{
    return d->sourceById(id, tag);
}

quint32 EntertainmentService::mostInstanceIdById(quint32 id) const
{
    return d->mostInstanceIdById(id);
}

QByteArray EntertainmentService::nameByUuid(const QByteArray &uuid, Tag tag,
                                            quint32 mostInstanceId) const
{
    return d->nameByUuid(uuid, tag, mostInstanceId);
}

quint32 EntertainmentService::artistAlbumId(quint32 id, quint32 otherId) const
{
    return d->artistAlbumId(id, otherId);
}

bool EntertainmentService::isAnyDeviceInInitialization() const
{
    return d->isAnyDeviceInInitialization();
}

void EntertainmentService::loadDeviceData(const QByteArray &uuid)
{
    d->loadDeviceData(uuid);
}

#include "moc_entertainmentservice.cpp"
