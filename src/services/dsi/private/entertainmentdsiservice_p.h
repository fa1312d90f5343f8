#pragma once

#include "services/dsi/dsispeechinfoclient.h"
#include "services/dsi/private/dsientertainmentids_p.h"
#include "services/private/entertainmentservice_p.h"

#include <QPointer>
#include <QSet>

/// Backs EntertainmentService with the registered DsiSpeechInfoClient, and with the catalogue files
/// that the media component writes on request. A file that has been read is deleted.
class EntertainmentDsiServicePrivate final : public QObject, public EntertainmentServicePrivate
{
    Q_OBJECT

public:
    ~EntertainmentDsiServicePrivate() override;

    void connectToProvider() override;
    void loadDeviceData(const QByteArray &uuid) override;
    QByteArray uuidById(quint32 id, Tag tag) const override;
    QList<unsigned int> uuidToIdList(const QByteArray &uuid, Tag tag,
                                     quint32 mostInstanceId) const override;
    EntertainmentService::Source sourceById(quint32 id, Tag tag) const override;
    quint32 mostInstanceIdById(quint32 id) const override;
    QByteArray nameByUuid(const QByteArray &uuid, Tag tag, quint32 mostInstanceId) const override;
    void _q_subscribeToProvider() override;
    void _q_unsubscribeFromProvider() override;
    void _q_checkDevices() override;
    void _q_loadDeviceData(const QByteArray &uuid) override;
    bool isAnyDeviceInInitialization() const override;

private Q_SLOTS:
    // Taken by value and as quint32: the lines it logs carry this signature.
    void checkProvidedFile(QByteArray uuid, QByteArray filename,
                           DsiSpeechInfoClient::FileStatus status, quint32 count);

private:
    using DeviceInfo = DsiSpeechInfoClient::DeviceInfo;

    static DsiEntertainmentIds loadCatalogue(const QByteArray &uuid, const char *signature);
    static void loadStringsFromFile(const QByteArray &uuid, const QByteArray &name,
                                    PackedStringList &out);

    bool hasTakenFiles(const QByteArray &uuid) const;
    void checkDevice(const DeviceInfo &device, const char *signature);
    void addDevice(const DeviceInfo &device, const char *signature);
    void removeDevice(const DeviceInfo &device, const char *signature);
    QVector<DsiEntertainmentIds::Lists> listsOnInstance(quint32 mostInstanceId, Tag tag) const;

    QPointer<DsiSpeechInfoClient> m_provider;
    QList<QByteArray> m_knownDevices;
    QHash<QByteArray, DsiEntertainmentIds> m_deviceData;
    bool m_initializing = false;
    QSet<QByteArray> m_pendingFiles;
    QList<QByteArray> m_openRequests; ///< Unlike m_pendingFiles, it names a device once for each.
};
