#pragma once

#include "services/network/httpdata.h"

#include <QAbstractSocket>

#include <memory>

class OffboardLink;

/// Reports each use of the push-to-talk button to the online backend, one request for each.
///
/// Events wait until there is a connection, and may leave in another order. One that has been sent
/// is never sent again, whatever the reply. Use it on its own thread.
class KIV_SERVICES_EXPORT PttStatistics : public QObject
{
    Q_OBJECT

public:
    PttStatistics();
    ~PttStatistics() override;

    /// Adds an event. \a activation tells whether offboard speech was active.
    void sendRequest(bool activation);

public Q_SLOTS:
    /// The \a vin is sent in addition to that of the connection.
    void setVinNumber(const QByteArray &vin);
    void updateCapabilities(quint16 capabilities);
    void subscribeToOffboardServices();
    void unsubscribeFromOffboardServices();
    void subscribeToNetworkPermissionsTracker();
    void unsubscribeFromNetworkPermissionsTracker();
    void displayStateChanged(QAbstractSocket::SocketState state);
    void checkSocketError(QAbstractSocket::SocketError error);
    void checkReply(const HttpData &reply);
    void processSendRequest();
    void tryToRequestDownload();

private:
    void resetBackend();

    const std::unique_ptr<OffboardLink> m_link;
    QMap<QByteArray, QByteArray> m_requestHeaders;
    quint16 m_capabilities = 0;
    bool m_busy = false; ///< A request is out, and neither its reply nor an error has come.
    QList<bool> m_requestQueue;
};
