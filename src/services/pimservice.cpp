/*
 * Connects the public service to a backend, which does the phonebook work; only phoneType() adds a
 * step of its own. The backend's header is needed in full here, both to destroy it and because the
 * moc code included at the end calls the private slots on it.
 */
#include "services/pimservice.h"

#include "services/dsi/private/pimservicedsi_p.h"

namespace {

/// A list of ids is queued under this name, which Qt does not know by itself.
void registerIdList()
{
    qRegisterMetaType<QList<quint64>>("QList<quint64>");
}

} // namespace

// Runs while the library is being loaded, so the name is known before a service can queue such a
// list.
Q_CONSTRUCTOR_FUNCTION(registerIdList)

PimService::PimService(QObject *parent)
    : QObject(parent)
    , d(std::make_unique<PimServiceDsiPrivate>())
{
    // The backend needs its way back to the service before it connects, as it may use it from then
    // on.
    d->q_ptr = this;
    d->connectToProvider();
}

PimService::~PimService() = default;

quint16 PimService::validateId(quint16 id) const
{
    return d->validateId(id);
}

PimContact PimService::contactById(quint16 id) const
{
    return d->contactById(id);
}

QList<PimContact> PimService::contactsByName(const QString &firstName,
                                             const QString &lastName) const
{
    return d->contactsByName(firstName, lastName);
}

QList<PimContact> PimService::contactsByDeviceId(quint64 deviceId) const
{
    return d->contactsByDeviceId(deviceId);
}

QList<PimContact> PimService::contactsByPhoneNumber(const QString &number) const
{
    return d->contactsByPhoneNumber(number);
}

int PimService::phoneType(const QString &number) const
{
    // The list is fetched once, so the check and first() see the same contacts even if a phonebook
    // is replaced meanwhile. With several matching contacts, the one with the lowest device id
    // decides.
    const QList<PimContact> contacts = d->contactsByPhoneNumber(number);
    return contacts.isEmpty() ? PimPhoneNumber::NotFound : contacts.first().phoneType(number);
}

void PimService::setBlueboothAddress(const QHash<unsigned int, QByteArray> &addresses)
{
    d->setBlueboothAddress(addresses);
}

void PimService::loadDeviceData(qulonglong deviceId)
{
    d->loadDeviceData(deviceId);
}

#include "moc_pimservice.cpp"
