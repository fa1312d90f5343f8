/*
 * Defines the calls that PimService forwards to its backend. Each default logs a critical message
 * and, where a result is due, returns an empty one, so callers see a service without contacts.
 */
#pragma once

#include "platform/io/log.h"
#include "services/pimservice.h"

/// The backend interface of PimService. On its own it knows of no phone, and logs each call.
class PimServicePrivate
{
public:
    // PimService owns its backend through a pointer to this class, so deleting it must reach the
    // derived destructor.
    virtual ~PimServicePrivate() = default;

    virtual quint16 validateId(quint16) const
    {
        kivCritical();
        // 0 is the answer for an id that is no longer valid.
        return 0;
    }
    virtual void connectToProvider() { kivCritical(); }
    virtual void loadDeviceData(quint64 deviceId) { kivCritical() << deviceId; }
    virtual PimContact contactById(quint16 id) const
    {
        kivCritical() << id;
        // A default-constructed contact has id 0 and no names, which is how callers recognise that
        // nothing was found.
        return {};
    }
    virtual QList<PimContact> contactsByName(const QString &firstName,
                                             const QString &lastName) const
    {
        kivCritical() << firstName << lastName;
        return {};
    }
    virtual QList<PimContact> contactsByDeviceId(quint64 deviceId) const
    {
        kivCritical() << deviceId;
        return {};
    }
    virtual QList<PimContact> contactsByPhoneNumber(const QString &number) const
    {
        kivCritical() << number;
        return {};
    }
    virtual void setBlueboothAddress(const QHash<unsigned int, QByteArray> &addresses)
    {
        kivCritical() << addresses;
    }
    // PimService declares these as private slots on its backend pointer. Being virtual, they run
    // the backend's override when a signal arrives.
    virtual void _q_subscribeToProvider() { kivCritical(); }
    virtual void _q_unsubscribeFromProvider() { kivCritical(); }
    virtual void _q_checkDevices() { kivCritical(); }
    virtual void _q_loadDeviceData(quint64, const QString &) { kivCritical(); }
    virtual void _q_checkDeviceData(quint64, const QList<quint64> &) { kivCritical(); }

    PimService *q_ptr = nullptr;
};
