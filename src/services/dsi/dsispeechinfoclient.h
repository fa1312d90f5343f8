#pragma once

#include "platform/dsi/dsiclient.h"
#include "platform/records/record.h"
#include "services/export.h"
#include "services/metatype.h"

#include <QMutex>

/// Follows the devices of the media component and asks it for their catalogue files, for
/// EntertainmentService. The host adds it to the DsiServiceManager and registers it.
///
/// Every operation is thread-safe, and the signals come from the client's own event loop. A request
/// returns its handle, or DSI::NoHandle while the client is not connected.
class KIV_SERVICES_EXPORT DsiSpeechInfoClient : public QObject, public CDSIClient
{
    Q_OBJECT

public:
    /// The media component's own numbering; the library passes it on as it is.
    enum FileStatus : int {};

    struct DeviceInfo
    {
        /// With any other status the device is simply there.
        enum Status : int { Initializing = 0, CatalogueChanged = 3, Gone = 4 };

        QByteArray uniqueId;
        int status = Initializing;
        unsigned int mostInstanceId = 0;
        int type = 0;

        KIV_RECORD(DeviceInfo, uniqueId, status, mostInstanceId, type)
    };

    DsiSpeechInfoClient();
    ~DsiSpeechInfoClient() override;

    using CDSIClient::setNotification;
    int setNotification(unsigned int id, bool enable);

    /// The last list that was reported. It outlasts the connection.
    QList<DsiSpeechInfoClient::DeviceInfo> devices() const;
    /// The first device with this uuid, or a default record.
    DsiSpeechInfoClient::DeviceInfo deviceInfo(const QByteArray &uuid) const;

public Q_SLOTS:
    int requestGetDeviceInfos();
    int requestProvideFile(const QByteArray &uuid, const QByteArray &filename);
    int requestProvideFile(const DsiSpeechInfoClient::DeviceInfo &device,
                           const QByteArray &filename);

Q_SIGNALS:
    /// The list differs from the last one, or holds a device whose catalogue has changed.
    void deviceInfoChanged();
    void fileProvided(const QByteArray &deviceId, const QByteArray &filename,
                      DsiSpeechInfoClient::FileStatus status, uint count);

protected:
    void componentConnected() override;
    void componentDisconnected() override;
    void processResponse(CDSIIStream &stream) override;

private:
    void processInformationFileWritten(CDSIIStream &stream);
    void processGetDeviceInfosResponse(CDSIIStream &stream);

    QList<DeviceInfo> m_devices;
    mutable QMutex m_devicesMutex;
};

KIV_SERVICES_EXPORT CDSIIStream &operator>>(CDSIIStream &stream,
                                            DsiSpeechInfoClient::DeviceInfo &device);
/// Appends to \a devices.
KIV_SERVICES_EXPORT CDSIIStream &operator>>(CDSIIStream &stream,
                                            QList<DsiSpeechInfoClient::DeviceInfo> &devices);
KIV_SERVICES_EXPORT QDebug &operator<<(QDebug &debug,
                                       const DsiSpeechInfoClient::DeviceInfo &device);

KIV_DECLARE_METATYPE(DsiSpeechInfoClient::FileStatus)
