#pragma once

#include "services/pimcontact.h"

#include <QHash>
#include <QObject>

#include <memory>

class PimServicePrivate;

/// The phonebooks of the connected phones. It follows the DsiDynVocabPimClient that the host
/// registers; create it before the client connects, or the first signals find nobody listening.
///
/// The host answers deviceDataChanged() with loadDeviceData(), and finds the contacts here after
/// deviceDataLoaded(). The const operations are thread-safe; call the others on the service's own
/// thread. Lists go by ascending device id, then contact id.
class KIV_SERVICES_EXPORT PimService : public QObject
{
    Q_OBJECT

public:
    explicit PimService(QObject *parent = nullptr);
    /// Ends every validateId() that is waiting, and waits for it to return.
    ~PimService() override;

    /// Asks the phonebook component what has become of a recognised contact id. Returns the id
    /// that is valid now, 0 if there is none, and \a id itself while there is no client.
    ///
    /// It blocks for up to five seconds per phone that holds the id. The answer comes through the
    /// service's event loop, so call it from another thread: on the service's own it yields 0.
    quint16 validateId(quint16 id) const;

    /// The contact of the first phone that holds the id, or a default-constructed one.
    PimContact contactById(quint16 id) const;
    /// The contacts with exactly these names; equal ones are listed once.
    QList<PimContact> contactsByName(const QString &firstName, const QString &lastName) const;
    QList<PimContact> contactsByDeviceId(quint64 deviceId) const;
    /// The contacts for which PimContact::hasPhoneNumber() holds.
    QList<PimContact> contactsByPhoneNumber(const QString &number) const;
    /// The type that the first such contact gives the number, else PimPhoneNumber::NotFound.
    int phoneType(const QString &number) const;

    /// Sets the phones' Bluetooth addresses, by device id, in the contacts that are loaded and in
    /// those to come.
    void setBlueboothAddress(const QHash<unsigned int, QByteArray> &addresses);

public Q_SLOTS:
    /// Asks for the phonebook of a connected phone. A phone that is busy announces
    /// deviceDataChanged() again later; one that refuses says nothing.
    void loadDeviceData(qulonglong deviceId);

Q_SIGNALS:
    void deviceConnected(qulonglong deviceId);
    void deviceDisconnected(qulonglong deviceId);
    void deviceDataChanged(qulonglong deviceId);
    /// The phone's contacts were replaced: by none, if it has gone or its file was unreadable.
    void deviceDataLoaded(qulonglong deviceId);

private:
    Q_PRIVATE_SLOT(d, void _q_subscribeToProvider())
    Q_PRIVATE_SLOT(d, void _q_unsubscribeFromProvider())
    Q_PRIVATE_SLOT(d, void _q_checkDevices())
    Q_PRIVATE_SLOT(d, void _q_loadDeviceData(qulonglong, const QString &))
    Q_PRIVATE_SLOT(d, void _q_checkDeviceData(qulonglong, const QList<quint64> &))

    const std::unique_ptr<PimServicePrivate> d;
};
