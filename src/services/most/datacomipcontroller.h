#pragma once

#include "platform/most/abstractmostcontroller.h"
#include "services/export.h"
#include "services/metatype.h"

#include <unordered_map>

class MostDataStream;

/// Asks the data communication block for the data connection of online speech, and keeps the
/// status of that grant for NetworkPermissionsTracker.
class KIV_SERVICES_EXPORT DataComIpController : public AbstractMostController
{
    Q_OBJECT

public:
    enum AccessState : quint8 {
        Denied = 0,
        Granted = 1,
        Processing = 2,
        Connecting = 3,
        ConnectionConfiguration = 4,
    };

    enum Availability : quint8 {
        Allowed = 0,
        Provisioning = 1,
        ProvisioningFailedPermanently = 2,
        NoDevice = 3,
        NoNet = 4,
        RoamingDenied = 5,
        NoBearer = 6,
        EmergencyCall = 7,
        DataSuspended = 8,
        AllSuspended = 9,
        AppCodeUnknown = 10,
        InvalidAvailability = 255,
    };

    /// The grant of one application.
    struct GrantAccessStatus
    {
        quint8 appCode = 0;
        quint8 appPriority = 0;
        quint8 accessCounterData = 0;
        quint8 accessStateData = Denied;
        quint8 accessStateVoice = 0;
        quint8 availabilityOfAccess = InvalidAvailability;
        quint8 accessType = 0;
        quint8 availableAccessType = 0;
        QString dataClassList;
        quint8 dataType = 0;
        QString costBearerList;
        QString outgoingPortRange; ///< Two port numbers, joined by "-".
        bool userAuth = false;
        quint8 proxyNumber = 0; ///< An id for DummController::proxyCredentials().
        quint8 connectedDeviceID = 0;
        quint8 vehicleAuthLevel = 0;
        QString devStateData;
        QString devStateVoice;

        KIV_RECORD(GrantAccessStatus, appCode, appPriority, accessCounterData, accessStateData,
                   accessStateVoice, availabilityOfAccess, accessType, availableAccessType,
                   dataClassList, dataType, costBearerList, outgoingPortRange, userAuth,
                   proxyNumber, connectedDeviceID, vehicleAuthLevel, devStateData, devStateVoice)
    };

    /// The texts of the block's numbers, to be read with kiv::value().
    using NameTable = std::unordered_map<quint8, const char *>;
    static const NameTable accessStateData;
    static const NameTable availabilityOfAccess;
    static const NameTable grantAccessResult;

    DataComIpController();
    ~DataComIpController() override;

    /// The last status of online speech; the default record until one has come.
    const GrantAccessStatus &accessStatus() const { return m_accessStatus; }
    /// Whether access is both allowed and granted.
    bool hasNetworkConnection() const;

public Q_SLOTS:
    void registerAppCode();
    /// The outcome of these two shows in accessStatus().
    void requestGrantAccess();
    void requestReleaseAccess();

    void enableNotifications();
    void
    updateGrantAccessStatusCache(quint8 length,
                                 const QList<DataComIpController::GrantAccessStatus> &statusList);
    void checkGrantAccessSuccess(SenderHandle handle, quint8 result);
    void checkGrantAccessError(SenderHandle handle, quint8 errorCode, const QByteArray &errorInfo);

Q_SIGNALS:
    void accessStatusChanged();

    // From the bus: each signature is the layout of a payload.
    void grantAccessStatusChanged(quint8 length,
                                  const QList<DataComIpController::GrantAccessStatus> &statusList);
    void grantAccessAccepted(SenderHandle handle);
    void grantAccessSucceeded(SenderHandle handle, quint8 result);
    void grantAccessFailed(SenderHandle handle, quint8 errorCode, const QByteArray &errorInfo);

private:
    GrantAccessStatus m_accessStatus;
};

KIV_SERVICES_EXPORT MostDataStream &
operator<<(MostDataStream &stream, const DataComIpController::GrantAccessStatus &status);
KIV_SERVICES_EXPORT MostDataStream &operator>>(MostDataStream &stream,
                                               DataComIpController::GrantAccessStatus &status);
KIV_SERVICES_EXPORT QDebug &operator<<(QDebug &debug,
                                       const DataComIpController::GrantAccessStatus &status);

KIV_DECLARE_METATYPE(DataComIpController::GrantAccessStatus)
