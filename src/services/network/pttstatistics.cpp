#include "services/network/pttstatistics.h"

#include "platform/io/log.h"
#include "services/network/private/httpsyntax_p.h"
#include "services/network/private/offboardlink_p.h"
#include "services/network/private/trackersubscription_p.h"

#include <QTimer>

namespace {

constexpr int RetryDelayMs = 100;

} // namespace

PttStatistics::PttStatistics()
    : m_link(std::make_unique<OffboardLink>(this, OffboardServices::Statistics))
    , m_requestHeaders{{"Connection", "close"}, {"Content-Length", "0"}}
{
    kivDebug();
    ServiceFactory::watchForService<NetworkPermissionsTracker>(
        this, SLOT(subscribeToNetworkPermissionsTracker()));
    ServiceFactory::watchForService<OffboardServices>(this, SLOT(subscribeToOffboardServices()));
}

PttStatistics::~PttStatistics() = default;

void PttStatistics::sendRequest(bool activation)
{
    kivDebug() << activation;
    m_requestQueue.append(activation);

    // Neither a reply nor an error will come from a connection that was cleaned or dropped.
    m_busy = m_busy && m_link->isConnectionValid();
    if (m_busy) {
        kivDebug() << "Backend is currently busy with other request";
        return;
    }
    if (!(m_capabilities & NetworkPermissionsTracker::DataConnection)) {
        kivDebug() << "KIV has sofar no capability to do offboard" << m_capabilities;
        return;
    }

    HttpBackendClient *client = m_link->acquireClient({
        {SIGNAL(connected()), SLOT(processSendRequest())},
                {SIGNAL(replyReceived(HttpData)), SLOT(checkReply(HttpData))},
                        {SIGNAL(error(QAbstractSocket::SocketError)),
                                SLOT(checkSocketError(QAbstractSocket::SocketError))},
                        },
                        Q_FUNC_INFO);
    if (client)
        client->connectToBackend();
}

void PttStatistics::setVinNumber(const QByteArray &vin)
{
    m_requestHeaders["ORV-VIN"] = vin;
}

void PttStatistics::updateCapabilities(quint16 capabilities)
{
    kivDebug() << capabilities;
    m_capabilities = capabilities;
    QMetaObject::invokeMethod(this, "tryToRequestDownload", Qt::QueuedConnection);
}

void PttStatistics::subscribeToOffboardServices()
{
    if (OffboardServices *services = m_link->subscribe(SLOT(unsubscribeFromOffboardServices()))) {
        connect(services, SIGNAL(newConnectionAvailable()), SLOT(tryToRequestDownload()),
                                                                 Qt::QueuedConnection);
    }
}

void PttStatistics::unsubscribeFromOffboardServices()
{
    m_link->unsubscribe();
}

void PttStatistics::subscribeToNetworkPermissionsTracker()
{
    if (const NetworkPermissionsTracker *tracker = kiv::subscribeToTracker(this))
        m_capabilities = tracker->currentCapabilities();
}

void PttStatistics::unsubscribeFromNetworkPermissionsTracker()
{
    kiv::unsubscribeFromTracker(this);
}

void PttStatistics::displayStateChanged(QAbstractSocket::SocketState state)
{
    kivDebug() << state;
}

void PttStatistics::checkSocketError(QAbstractSocket::SocketError error)
{
    kivDebug() << error;
    resetBackend();
    QTimer::singleShot(RetryDelayMs, Qt::PreciseTimer, this, SLOT(tryToRequestDownload()));
}

void PttStatistics::checkReply(const HttpData &reply)
{
    kivDebug() << kiv::httpTrace(reply.toRawData());
    resetBackend();
    QMetaObject::invokeMethod(this, "tryToRequestDownload", Qt::QueuedConnection);
}

void PttStatistics::processSendRequest()
{
    if (m_requestQueue.isEmpty()) {
        kivWarning() << "Request queue is empty";
        return;
    }
    HttpBackendClient *client = m_link->client();
    if (!m_link->isConnectionValid()) {
        kivWarning() << "invalid backend connection" << client;
        return;
    }
    const QString target = m_link->createRequestUrl();
    if (target.isEmpty()) {
        kivWarning() << "Invalid URL or invalid queue" << target;
        return;
    }

    m_requestHeaders["Offboard-Activation"] = m_requestQueue.takeFirst() ? "true" : "false";
    HttpData request = client->createHttpRequest(HttpMethod::Post, target);
    // The backend may rely on getting "ORV-VIN" twice.
    request.addHeaders(m_requestHeaders);
    kivDebug() << "Request is sending:\n" << kiv::httpTrace(request.toRawData());
    m_busy = true;
    client->sendRequest(request);
}

void PttStatistics::tryToRequestDownload()
{
    if (!m_requestQueue.isEmpty())
        sendRequest(m_requestQueue.takeFirst());
}

void PttStatistics::resetBackend()
{
    kivDebug();
    HttpBackendClient *client = m_link->client();
    if (client && client->state() != QAbstractSocket::UnconnectedState) {
        kivDebug() << client->state();
        client->abort();
    }
    m_busy = false;
}
