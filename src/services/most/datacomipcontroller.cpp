/*
 * Requests and releases data access for one app code and keeps the latest status that the block
 * reports for it. The constructor registers the app code, and connecting subscribes to the status
 * property. updateGrantAccessStatusCache() picks the records of this app code out of each report,
 * stores them in m_accessStatus and announces them with accessStatusChanged();
 * hasNetworkConnection() reads that copy. The answer to an access request is just logged and does
 * not touch the copy, so callers have to go by the reported status.
 */
#include "services/most/datacomipcontroller.h"

#include "platform/io/log.h"
#include "platform/records/appcode.h"
#include "services/most/streamables/recordstreams_p.h"
#include "services/nametable.h"

namespace {

constexpr MostBlock Block = {0xDC, 1};

enum FunctionId : quint16 {
    GrantAccess = 0x250,
    ReleaseAccess = 0x251,
    GrantAccessStatusProperty = 0x252,
    RegisterAppCode = 0xC43,
};

} // namespace

// This table has the same name as a field of GrantAccessStatus. Unqualified, the name means the
// table; the code to look up is status.accessStateData.
const DataComIpController::NameTable DataComIpController::accessStateData = {
    {Denied, "DENIED"},
    {Granted, "GRANTED"},
    {Processing, "PROCESSING"},
    {Connecting, "CONNECTING"},
    {ConnectionConfiguration, "CNCT_CONFIGURATION"},
};

const DataComIpController::NameTable DataComIpController::availabilityOfAccess = {
    {Allowed, "ALLOWED"},
    {Provisioning, "PROVISIONING"},
    {ProvisioningFailedPermanently, "PROV_PERMANENT_FAILED"},
    {NoDevice, "NO_DEVICE"},
    {NoNet, "NO_NET"},
    {RoamingDenied, "ROAMING_DENY"},
    {NoBearer, "NO_BEARER"},
    {EmergencyCall, "ECALL"},
    {DataSuspended, "DATA_SUSPEND"},
    {AllSuspended, "ALL_SUSPEND"},
    {AppCodeUnknown, "APPCODE_UNKNOWN"},
    {InvalidAvailability, "INVALID"},
};

// The keys are the result codes that grantAccessSucceeded() carries. That signal does not by
// itself mean that access was granted: just 0 does, while 8, for example, arrives the same way and
// says that there is no network.
const DataComIpController::NameTable DataComIpController::grantAccessResult = {
    {0, "Access granted, no error occurred."},
    {1, "No allowed device available."},
    {2, "Provisioning mode not ok."},
    {3, "Provisioning failed."},
    {4, "No allowed bearer available."},
    {5, "Access not allowed in roaming."},
    {6, "Connecting to network failed"},
    {7, "Device blocked."},
    {8, "No network available."},
    {9, "AppCode unknown."},
    {10, "Undefined error occurred."},
    {11, "No ports available for the AppCode."},
    {12, "No ports available for the AppCode."},
    {13, "Ecall active. No access possible."},
};

DataComIpController::DataComIpController()
    : AbstractMostController(Block.fblockId, Block.instanceId, false, 0, 0)
{
    kivDebug();
    // The record is registered under its full name, class scope included, as the signal and slot
    // signatures below spell it.
    kiv::registerMostRecord<GrantAccessStatus>("DataComIpController::GrantAccessStatus");

    addMostProperty(GrantAccessStatusProperty, "grantAccessStatus");
    addMostAckMethod(GrantAccess, "grantAccess");
    addMostAckMethod(ReleaseAccess, "releaseAccess");
    addMostAckMethod(RegisterAppCode, "registerAppCode");

    connect(this, SIGNAL(connected(quint16)), SLOT(enableNotifications()));
    connect(this, SIGNAL(grantAccessSucceeded(SenderHandle,quint8)),
                         SLOT(checkGrantAccessSuccess(SenderHandle,quint8)));
    connect(this, SIGNAL(grantAccessFailed(SenderHandle,quint8,QByteArray)),
                         SLOT(checkGrantAccessError(SenderHandle,quint8,QByteArray)));
    // SIGNAL and SLOT keep the argument types as text, so GrantAccessStatus is written with its
    // scope here, although the short name would do for the compiler inside the class.
    connect(this,
            SIGNAL(grantAccessStatusChanged(quint8,QList<DataComIpController::GrantAccessStatus>)),
                   SLOT(updateGrantAccessStatusCache(quint8,QList<DataComIpController::GrantAccessStatus>)));

    // This is sent from the constructor and does not wait for connected(), which leads to
    // enableNotifications() alone.
    registerAppCode();
}

DataComIpController::~DataComIpController()
{
    kivDebug();
}

bool DataComIpController::hasNetworkConnection() const
{
    // Both conditions are needed: Granted together with RoamingDenied or NoNet counts as no
    // connection. Before the first matching report, the answer comes from the initial values of
    // m_accessStatus.
    return m_accessStatus.accessStateData == Granted
           && m_accessStatus.availabilityOfAccess == Allowed;
}

void DataComIpController::registerAppCode()
{
    kivDebug();
    // Started without a request for a result, unlike the grant and the release below.
    methodStart(RegisterAppCode, Q_ARG(quint8, AppCode::HYBRID_SPEECH_APPCODE));
}

void DataComIpController::requestGrantAccess()
{
    kivDebug();
    // The order and the types of the arguments make up the payload. Q_ARG names each type, so that
    // a 0 goes out as a quint8 and not as an int.
    methodStartResult(GrantAccess, Q_ARG(quint8, AppCode::HYBRID_SPEECH_APPCODE), Q_ARG(quint8, 0),
                      Q_ARG(QString, "T"), Q_ARG(quint8, 0));
}

void DataComIpController::requestReleaseAccess()
{
    // The third argument is a bool here, where the grant has a string. No slot is connected to the
    // outcome of a release; a change shows in the next status report.
    methodStartResult(ReleaseAccess, Q_ARG(quint8, AppCode::HYBRID_SPEECH_APPCODE),
                      Q_ARG(quint8, 0), Q_ARG(bool, true), Q_ARG(quint8, 0));
}

void DataComIpController::enableNotifications()
{
    setNotificationEnabled(GrantAccessStatusProperty, true);
}

void DataComIpController::updateGrantAccessStatusCache(quint8 length,
                                                       const QList<GrantAccessStatus> &statusList)
{
    // The length comes with the list and must agree with it. With a length of 3 and two records,
    // the whole report is dropped and the old status stays. A length of 0 with an empty list
    // passes, but changes nothing either.
    if (length != statusList.size()) {
        kivWarning() << "Incompatible list length.";
        return;
    }

    for (const GrantAccessStatus &status : statusList) {
        // Records of other app codes are skipped, and so is a repeated status, which keeps
        // accessStatusChanged() from firing without a change. If one report holds several
        // differing records for this app code, each is announced and the last one stays.
        if (status.appCode != AppCode::HYBRID_SPEECH_APPCODE || status == m_accessStatus)
            continue;

        // Stored before the signal goes out, so that a directly connected slot that calls
        // hasNetworkConnection() gets the new answer.
        m_accessStatus = status;
        // In the log, "INVALID" is the availability code InvalidAvailability, while "Invalid"
        // stands for a code that has no entry in the table.
        kivDebug() << "AccessStateData:"
                   << kiv::value(accessStateData, status.accessStateData, "Invalid")
                   << "; AvailabilityOfAccess:"
                   << kiv::value(availabilityOfAccess, status.availabilityOfAccess, "Invalid");
        emit accessStatusChanged();
    }
}

void DataComIpController::checkGrantAccessSuccess(SenderHandle handle, quint8 result)
{
    // A refusal ends up here too, as a result other than 0; a code without an entry, such as 14,
    // is logged as "Unknown".
    kivDebug() << handle << kiv::value(grantAccessResult, result, "Unknown");
}

void DataComIpController::checkGrantAccessError(SenderHandle handle, quint8 errorCode,
                                                const QByteArray &errorInfo)
{
    kivDebug() << handle << errorCode << errorInfo.toHex();
}

MostDataStream &operator<<(MostDataStream &stream,
                           const DataComIpController::GrantAccessStatus &status)
{
    // Writing and reading both go through fields(), so the two directions keep the same layout. A
    // change to that list changes what is exchanged on the bus.
    return kiv::writeFields(stream, status.fields());
}

MostDataStream &operator>>(MostDataStream &stream, DataComIpController::GrantAccessStatus &status)
{
    return kiv::readFields(stream, status.fields());
}

QDebug &operator<<(QDebug &debug, const DataComIpController::GrantAccessStatus &status)
{
    // Puts the caller's spacing back on return, which nospace() would otherwise leave switched
    // off.
    const QDebugStateSaver saver(debug);
    return debug.nospace() << "DataComIpController::GrantAccessStatus { "
                           << "appCode: " << status.appCode
                           << ", appPriority: " << status.appPriority << ", accessCounterData "
                           << status.accessCounterData
                           << ", accessStateData: " << status.accessStateData
                           << ", accessStateVoice: " << status.accessStateVoice
                           << ", availabilityOfAccess: " << status.availabilityOfAccess
                           << ", accessType " << status.accessType
                           << ", availableAccessType: " << status.availableAccessType
                           << ", dataClassList: " << status.dataClassList
                           << ", dataType: " << status.dataType << ", costBearerList "
                           << status.costBearerList
                           << ", outgoingPortRange: " << status.outgoingPortRange
                           << ", userAuth: " << status.userAuth
                           << ", proxyNumber: " << status.proxyNumber
                           << ", connectedDeviceID: " << status.connectedDeviceID
                           << ", vehicleAuthLevel: " << status.vehicleAuthLevel << ", devStateData "
                           << status.devStateData << ", devStateVoice: " << status.devStateVoice
                           << " }";
}
