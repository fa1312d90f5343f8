/*
 * Keeps the list of devices that the speech info component reports, and asks that component to
 * provide files. On connection the client subscribes to the updates and requests the list once;
 * both ways lead to processGetDeviceInfosResponse(), which replaces the stored list and announces
 * a change. The list is shared between threads under m_devicesMutex, and readers get copies.
 * Signals are sent as queued calls, so receivers run from the event loop of the client's thread.
 */
#include "services/dsi/dsispeechinfoclient.h"

#include "platform/io/log.h"
#include "services/dsi/private/dsimembership_p.h"
#include "services/private/recordprinter_p.h"

namespace {

// The values are part of the protocol and follow from the order: 0 and 1 here, and consecutive ids
// from FirstResponseId below. A new entry in the middle would shift the ones after it.
enum RequestId : quint32 { ProvideFileRequest, GetDeviceInfosRequest };

enum ResponseId : quint32 {
    ProvideFileResponse = DSI::FirstResponseId,
    FileWrittenInformation,
    DeviceInfosResponse,
};

void registerFileStatus()
{
    qRegisterMetaType<DsiSpeechInfoClient::FileStatus>();
}

} // namespace

// Runs when the library is loaded, before any client exists. Without the registration, the queued
// fileProvided() could not carry its FileStatus argument.
Q_CONSTRUCTOR_FUNCTION(registerFileStatus)

DsiSpeechInfoClient::DsiSpeechInfoClient()
    : CDSIClient("DMMZibSpeechInfo", "SpeechInfo", 6, 0)
{
}

DsiSpeechInfoClient::~DsiSpeechInfoClient()
{
    // Done before the members go, since a late response would still use the mutex and the list.
    kiv::leaveDsi(this);
}

int DsiSpeechInfoClient::setNotification(unsigned int id, bool enable)
{
    return sendRequest(DSI::REQUEST_NOTIFY, id, enable);
}

QList<DsiSpeechInfoClient::DeviceInfo> DsiSpeechInfoClient::devices() const
{
    const QMutexLocker locker(&m_devicesMutex);
    return m_devices;
}

DsiSpeechInfoClient::DeviceInfo DsiSpeechInfoClient::deviceInfo(const QByteArray &uuid) const
{
    const QMutexLocker locker(&m_devicesMutex);
    for (const DeviceInfo &device : m_devices) {
        if (device.uniqueId == uuid)
            return device;
    }
    // An unknown id gives a default DeviceInfo, so callers have to check what they got.
    return {};
}

int DsiSpeechInfoClient::requestGetDeviceInfos()
{
    return sendRequest(DSI::REQUEST, GetDeviceInfosRequest);
}

int DsiSpeechInfoClient::requestProvideFile(const QByteArray &uuid, const QByteArray &filename)
{
    // The result is only the handle of the request; whether the file was written is told later by
    // fileProvided().
    return sendRequest(DSI::REQUEST, ProvideFileRequest, CQZString(uuid.constData()),
                       CQZString(filename.constData()));
}

int DsiSpeechInfoClient::requestProvideFile(const DeviceInfo &device, const QByteArray &filename)
{
    return requestProvideFile(device.uniqueId, filename);
}

void DsiSpeechInfoClient::componentConnected()
{
    // Subscribing comes before the request, so that a change right after the answer is not missed.
    setNotification(DeviceInfosResponse, true);
    setNotification(FileWrittenInformation, true);
    requestGetDeviceInfos();
}

void DsiSpeechInfoClient::componentDisconnected()
{
    kivDebug();
}

void DsiSpeechInfoClient::processResponse(CDSIIStream &stream)
{
    if (stream.result() == DSI::RESULT_INVALID) {
        kivWarning() << "Invalid response:" << stream.id();
        return;
    }

    switch (stream.id()) {
    case FileWrittenInformation:
        processInformationFileWritten(stream);
        break;
    case DeviceInfosResponse:
        processGetDeviceInfosResponse(stream);
        break;
    // This answer is only logged, because the outcome arrives separately as
    // FileWrittenInformation.
    case ProvideFileResponse:
        kivWarning() << "UPD_ID_responseProvideFile";
        break;
    default:
        kivWarning() << "Unhandled response:" << stream.id();
    }
}

void DsiSpeechInfoClient::processInformationFileWritten(CDSIIStream &stream)
{
    CQZString deviceId;
    CQZString filename;
    qint32 status = 0;
    quint32 count = 0;
    // The fields must be read in exactly this order and with these widths, as the stream does not
    // name them.
    stream >> deviceId >> filename >> status >> count;

    QMetaObject::invokeMethod(
        this, "fileProvided", Qt::QueuedConnection, Q_ARG(QByteArray, deviceId.bytes()),
        Q_ARG(QByteArray, filename.bytes()),
        Q_ARG(DsiSpeechInfoClient::FileStatus, FileStatus(status)), Q_ARG(uint, count));
}

void DsiSpeechInfoClient::processGetDeviceInfosResponse(CDSIIStream &stream)
{
    QList<DeviceInfo> received;
    stream >> received;

    // A catalogue can change twice in a row, and the list then looks the same.
    const bool catalogueChanged =
        std::any_of(received.cbegin(), received.cend(), [](const DeviceInfo &device) {
            return device.status == DeviceInfo::CatalogueChanged;
        });

    // Held over both the comparison and the assignment, so no other thread sees a state between
    // them. The queued call below merely posts an event, so no receiver runs under the lock.
    const QMutexLocker locker(&m_devicesMutex);
    // An equal list is dropped silently, unless a device in it reports a changed catalogue: two
    // such reports in a row are announced twice.
    if (received == m_devices && !catalogueChanged)
        return;
    m_devices = received;
    QMetaObject::invokeMethod(this, "deviceInfoChanged", Qt::QueuedConnection);
}

CDSIIStream &operator>>(CDSIIStream &stream, DsiSpeechInfoClient::DeviceInfo &device)
{
    // The id travels as a CQZString and is stored as plain bytes, which deviceInfo() compares.
    CQZString uniqueId;
    stream >> uniqueId >> device.status >> device.mostInstanceId >> device.type;
    device.uniqueId = uniqueId.bytes();
    return stream;
}

CDSIIStream &operator>>(CDSIIStream &stream, QList<DsiSpeechInfoClient::DeviceInfo> &devices)
{
    // Appends to what the list already holds, so the caller passes an empty one to get just the
    // received devices.
    return stream.readCounted([&] {
        DsiSpeechInfoClient::DeviceInfo device;
        stream >> device;
        devices.append(device);
    });
}

QDebug &operator<<(QDebug &debug, const DsiSpeechInfoClient::DeviceInfo &device)
{
    return kiv::RecordPrinter(debug, "DsiSpeechInfoClient::DeviceInfo")
        .field("uniqueId", device.uniqueId)
        .field("status", device.status)
        .field("mostInstanceId", device.mostInstanceId)
        .field("type", device.type)
        .end();
}
