#pragma once

#include "services/network/httpbackendclient.h"
#include "services/network/offboardservices.h"

#include <QPointer>

/// What a user of OffboardServices holds: the services object and its application's client.
///
/// Either can go at any time, also inside a signal or a blocking wait, and from that moment on it
/// reads as null here. So ask again after every call that can emit, and keep no pointer.
class OffboardLink
{
public:
    /// A signal of the client and the user's slot for it, as SIGNAL() and SLOT() strings.
    struct Wire
    {
        const char *signal;
        const char *slot;
    };

    /// The \a user owns the link and receives the signals.
    OffboardLink(QObject *user, OffboardServices::Application application);

    /// Takes the registered OffboardServices and connects its destroyed() to the user's
    /// \a unsubscribeSlot. Null if none is registered.
    OffboardServices *subscribe(const char *unsubscribeSlot);
    /// Forgets the services and the client, and disconnects both from the user.
    void unsubscribe();

    OffboardServices *services() const { return m_services; }
    /// The client last acquired; null once it has been cleaned.
    HttpBackendClient *client() const;

    /// Asks the services for the client and makes the \a wires, each of them once. Null if there
    /// is none to be had. It is not connected to the backend here. Its port is logged under the
    /// \a signature of the user's operation.
    HttpBackendClient *acquireClient(std::initializer_list<Wire> wires, const char *signature);

    /// These do what the client's or the services' operations do, and fail without them.
    bool isConnectionValid() const;
    QString createRequestUrl() const;
    /// After true, client() is not null. The user may be deleted inside the wait.
    bool reconnectIfNeeded() const;

private:
    QPointer<QObject> m_user;
    OffboardServices::Application m_application;
    QPointer<OffboardServices> m_services;
    QPointer<HttpBackendClient> m_client;
};
