#pragma once

#include "services/dsi/dsidynvocabpimclient.h"
#include "services/dsi/private/phonebook_p.h"
#include "services/private/pimservice_p.h"

#include <QMap>
#include <QSet>

#include <condition_variable>
#include <mutex>

/// Backs PimService with the phonebook files that the DsiDynVocabPimClient, its provider, has
/// written on request.
class PimServiceDsiPrivate final : public PimServicePrivate
{
public:
    ~PimServiceDsiPrivate() override;

    quint16 validateId(quint16 id) const override;
    void connectToProvider() override;
    void loadDeviceData(quint64 deviceId) override;
    PimContact contactById(quint16 id) const override;
    QList<PimContact> contactsByName(const QString &firstName,
                                     const QString &lastName) const override;
    QList<PimContact> contactsByDeviceId(quint64 deviceId) const override;
    QList<PimContact> contactsByPhoneNumber(const QString &number) const override;
    void setBlueboothAddress(const QHash<unsigned int, QByteArray> &addresses) override;
    void _q_subscribeToProvider() override;
    void _q_unsubscribeFromProvider() override;
    void _q_checkDevices() override;
    void _q_loadDeviceData(quint64 deviceId, const QString &descriptor) override;
    void _q_checkDeviceData(quint64 deviceId, const QList<quint64> &ids) override;

private:
    using Lock = std::unique_lock<std::mutex>;
    using DvsTableItem = DsiDynVocabPimClient::DvsTableItem;

    /// One question of validateId() to one device. It lives on the asking thread's stack.
    struct Validation
    {
        quint64 deviceId = 0;
        bool isPending = false; ///< It was sent, and no reply has come since.
        quint16 validId = 0;
    };

    static QString filenameForDevice(quint64 deviceId);

    QList<DvsTableItem> dvsTable() const;
    void checkOnlineDevice(const DvsTableItem &device);
    void checkOfflineDevice(quint64 deviceId);
    bool announce(void (PimService::*signal)(qulonglong), quint64 deviceId);
    bool hasTakenFile(quint64 deviceId) const;
    void loadPhonebook(quint64 deviceId, uint announcedCount, const char *signature);
    quint16 askDevice(Lock &lock, quint64 deviceId, quint16 id) const;

    QHash<quint64, quint64> m_deviceVersions; ///< Of the devices that are online.
    QSet<quint64> m_mustRetryDevices;
    QSet<quint64> m_takenFiles; ///< The devices whose file was read since the last request.
    QHash<unsigned int, QByteArray> m_bluetoothAddresses;

    mutable std::mutex m_mutex; ///< Guards all that follows, and is never held during a signal.
    mutable std::condition_variable m_changed;
    DsiDynVocabPimClient *m_provider = nullptr;
    QMap<quint64, Phonebook> m_phonebooks;
    /// A reply does not name the id that it is about, so only the first of these is sent.
    mutable QList<Validation *> m_validations;
};
