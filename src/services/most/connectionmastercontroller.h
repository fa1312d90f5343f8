#pragma once

#include "platform/most/abstractmostcontroller.h"
#include "services/export.h"
#include "services/most/streamables/connectiontablestreams.h"

/// Keeps the table of the ring's high-sync connections, and has them built and removed.
class KIV_SERVICES_EXPORT ConnectionMasterController : public AbstractMostController
{
    Q_OBJECT

public:
    static const quint8 UnknownStatus; ///< 15

    ConnectionMasterController();
    ~ConnectionMasterController() override;

    bool contains(quint16 id) const;
    /// UnknownStatus if the table does not hold \a id.
    quint8 connectionStatus(quint16 id) const;

public Q_SLOTS:
    // The table follows when the connection master reports the change.
    void buildHighSyncConnection(quint16 id);
    void removeHighSyncConnection(quint16 id);

    void enableNotifications();
    /// With an \a offset of 0 these are all the connections, else those that have changed.
    void cacheConnectionTable(quint16 offset, const QHash<quint16, quint8> &connections);
    void displayBuildHighSyncConnectionError(SenderHandle handle, quint8 errorCode,
                                             const QByteArray &errorInfo);
    void displayRemoveHighSyncConnectionError(SenderHandle handle, quint8 errorCode,
                                              const QByteArray &errorInfo);

Q_SIGNALS:
    // From the bus: each signature is the layout of a payload.

    void highSyncConnectionTableChanged(quint16 offset, const QHash<quint16, quint8> &connections);
    void buildHighSyncConnectionAccepted(SenderHandle handle);
    void buildHighSyncConnectionSucceeded(SenderHandle handle);
    void buildHighSyncConnectionFailed(SenderHandle handle, quint8 errorCode,
                                       const QByteArray &errorInfo);
    void removeHighSyncConnectionSucceeded(SenderHandle handle);
    void removeHighSyncConnectionFailed(SenderHandle handle, quint8 errorCode,
                                        const QByteArray &errorInfo);

private:
    QHash<quint16, quint8> m_connectionTable;
};
