#pragma once

#include "platform/dsi/dsiclient.h"
#include "platform/records/record.h"
#include "services/export.h"
#include "services/metatype.h"

#include <QHash>
#include <QMutex>

/// The client of the phonebook component, which keeps a dynamic vocabulary set (DVS) for each
/// phone. The host adds it to the DsiServiceManager and registers it, for PimService to find.
///
/// Every call is thread-safe; the answers come from the event loop of the client's thread.
class KIV_SERVICES_EXPORT DsiDynVocabPimClient : public QObject, public CDSIClient
{
    Q_OBJECT

public:
    struct DvsTableItem
    {
        quint64 dvsId = 0; ///< Also the id of the device.
        quint64 dvsVersion = 0;
        bool isOnline = false;

        KIV_RECORD(DvsTableItem, dvsId, dvsVersion, isOnline)
    };

    DsiDynVocabPimClient();
    ~DsiDynVocabPimClient() override;

    /// The table that the component sent last.
    QList<DsiDynVocabPimClient::DvsTableItem> dvsTable() const;

    /// Subscribes to \a id, or ends the subscription. Like each request, it returns a handle, or
    /// DSI::NoHandle when the client is not connected.
    int setNotification(unsigned int id, bool subscribe);

    /// Gives up a request. Should its answer still arrive, it is reported for the device 0.
    void forgetRequest(int handle);

public Q_SLOTS:
    /// Asks for the phonebook of \a item to be written to \a filename; dvsCreated() answers.
    int requestCreateDvs(const DsiDynVocabPimClient::DvsTableItem &item, const QString &filename);
    /// Asks which contact ids are still valid; dvsIdsValidated() answers.
    int requestValidateDvsIds(qulonglong deviceId, const QList<quint64> &dvsIds);

Q_SIGNALS:
    /// A table has arrived, which may be the same as the one before.
    void dvsTableChanged();
    void dvsCreated(qulonglong deviceId, const QString &dvsDescriptor);
    void dvsIdsValidated(qulonglong deviceId, const QList<quint64> &ids);
    /// Unlike destroyed(), this comes while a call on another thread can still finish safely.
    void aboutToBeDestroyed();

protected:
    void componentConnected() override;
    void processResponse(CDSIIStream &stream) override;

private:
    template<typename... Values>
    int sendRequestFor(quint64 deviceId, quint32 id, const Values &...values);
    quint64 takePendingDevice(int handle);

    void processCreatedDvs(quint64 deviceId, CDSIIStream &stream);
    void processValidatedIds(quint64 deviceId, CDSIIStream &stream);
    void processTable(CDSIIStream &stream);

    // The two mutexes are never held together.
    mutable QMutex m_tableMutex;
    QList<DvsTableItem> m_table;
    QMutex m_pendingMutex;
    QHash<int, quint64> m_pending; ///< From the handle of a request to the device that it is about.
};

KIV_SERVICES_EXPORT QDebug &operator<<(QDebug &debug,
                                       const DsiDynVocabPimClient::DvsTableItem &item);

KIV_DECLARE_METATYPE(DsiDynVocabPimClient::DvsTableItem)
