/*
 * Defines the calls that a backend of the entertainment service overrides. What is not overridden
 * logs a critical message, with its arguments if it has any, and then gives an empty or zero
 * answer, so a forgotten override shows in the log and does not stop the program. artistAlbumId()
 * is the exception.
 */
#pragma once

#include "platform/io/log.h"
#include "services/entertainmentservice.h"

/// The backend interface of EntertainmentService. On its own it knows of no device, and logs each
/// call.
class EntertainmentServicePrivate
{
public:
    using Tag = EntertainmentService::Tag;

    // Virtual, so that a backend can be deleted through a pointer to this class.
    virtual ~EntertainmentServicePrivate() = default;

    virtual void connectToProvider() { kivCritical(); }
    virtual void loadDeviceData(const QByteArray &uuid) { kivCritical() << uuid; }
    virtual QByteArray uuidById(quint32 id, Tag tag) const
    {
        kivCritical() << id << tag;
        return {};
    }
    virtual QList<unsigned int> uuidToIdList(const QByteArray &uuid, Tag tag,
                                             quint32 mostInstanceId) const
    {
        // Logged as hex digits, two for each byte, whereas the other calls stream the bytes as
        // they are.
        kivCritical() << uuid.toHex() << tag << mostInstanceId;
        return {};
    }
    virtual EntertainmentService::Source sourceById(quint32 id, Tag tag) const
    {
        kivCritical() << id << tag;
        return EntertainmentService::NoSource;
    }
    virtual quint32 mostInstanceIdById(quint32 id) const
    {
        kivCritical() << id;
        return 0;
    }
    virtual QByteArray nameByUuid(const QByteArray &uuid, Tag tag, quint32 mostInstanceId) const
    {
        kivCritical() << uuid << tag << mostInstanceId;
        return {};
    }
    // Neither logs nor fails: the id comes back unchanged and the second argument is ignored, so 7
    // stays 7 for a backend that needs no mapping.
    virtual quint32 artistAlbumId(quint32 id, quint32) const { return id; }
    virtual void _q_subscribeToProvider() { kivCritical(); }
    virtual void _q_unsubscribeFromProvider() { kivCritical(); }
    virtual void _q_checkDevices() { kivCritical(); }
    virtual void _q_loadDeviceData(const QByteArray &uuid) { kivCritical() << uuid; }
    virtual bool isAnyDeviceInInitialization() const
    {
        kivCritical();
        return false;
    }

    // Null until it is set from outside. The defaults above do not read it, so they work without
    // it.
    EntertainmentService *q_ptr = nullptr;
};
