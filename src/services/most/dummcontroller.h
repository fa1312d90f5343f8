#pragma once

#include "platform/most/abstractmostcontroller.h"
#include "services/export.h"
#include "services/metatype.h"

class MostDataStream;

/// Keeps the credentials of the proxies through which the vehicle goes online, for
/// NetworkPermissionsTracker.
class KIV_SERVICES_EXPORT DummController : public AbstractMostController
{
    Q_OBJECT

public:
    struct Credentials
    {
        quint8 proxyId = 0;
        quint16 port = 0;
        QString ipAddress;
        QString userName;
        QString userPassword; ///< Never log this.

        KIV_RECORD(Credentials, proxyId, port, ipAddress, userName, userPassword)

        bool isValid() const { return proxyId != 0 && port != 0 && !ipAddress.isEmpty(); }
    };

    DummController();

    /// The credentials of a proxy; not valid if it is unknown.
    Credentials proxyCredentials(quint8 proxyId) const;

public Q_SLOTS:
    void enableNotifications();
    void updateProxyCredentials(quint16 pos, const QList<DummController::Credentials> &dataList);

Q_SIGNALS:
    // From the bus: each signature is the layout of a payload.

    /// proxyCredentials() is up to date by the time a slot gets this.
    void proxyCredentialsChanged(quint16 pos, const QList<DummController::Credentials> &dataList);

private:
    QHash<quint8, Credentials> m_credentials;
};

KIV_SERVICES_EXPORT MostDataStream &operator<<(MostDataStream &stream,
                                               const DummController::Credentials &credentials);
KIV_SERVICES_EXPORT MostDataStream &operator>>(MostDataStream &stream,
                                               DummController::Credentials &credentials);
/// Leaves the password out.
KIV_SERVICES_EXPORT QDebug &operator<<(QDebug &debug,
                                       const DummController::Credentials &credentials);

KIV_DECLARE_METATYPE(DummController::Credentials)
