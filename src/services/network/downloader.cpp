#include "services/network/downloader.h"

#include "platform/io/fileroot.h"
#include "platform/io/log.h"
#include "services/network/private/downloader_p.h"
#include "services/network/private/trackersubscription_p.h"

#include <QFile>

qint64 DownloadTimerInterval = 7 * 24 * 60 * 60;

Downloader::Downloader(OffboardServices::Application application, const QString &filePath,
                       const QString &timestampFilePath)
    : d(std::make_unique<DownloaderPrivate>(this, application, filePath, timestampFilePath))
{
    kivDebug() << application;
}

Downloader::~Downloader()
{
    unsubscribeFromNetworkPermissionsTracker();
    unsubscribeFromOffboardServices();
}

void Downloader::initialize()
{
    if (QFile::exists(kiv::rootedPath(d->filePath)))
        emit fileAvailable();

    d->requestHeaders["Content-Length"] = "0";
    d->requestHeaders["Accept"] = "application/json";

    const bool requestNeeded = d->isRequestNeeded();
    kivDebug() << requestNeeded;
    if (requestNeeded) {
        requestDownloadAfterTimeout();
    } else {
        d->setState(Done);
        emit finished();
    }
}

bool Downloader::isRequestPossible() const
{
    return hasCapabilities(NetworkPermissionsTracker::DataConnection);
}

void Downloader::subscribeToOffboardServices()
{
    if (d->subscribe(SLOT(tryToRequestDownload())))
        tryToRequestDownload();
}

void Downloader::unsubscribeFromOffboardServices()
{
    d->link.unsubscribe();
}

void Downloader::subscribeToNetworkPermissionsTracker()
{
    if (const NetworkPermissionsTracker *tracker = kiv::subscribeToTracker(this))
        updateCapabilities(tracker->currentCapabilities());
}

void Downloader::unsubscribeFromNetworkPermissionsTracker()
{
    kiv::unsubscribeFromTracker(this);
}

void Downloader::updateCapabilities(quint16 capabilities)
{
    kivDebug() << capabilities;
    d->capabilities = capabilities;
    if (d->state() == WaitForConnection)
        tryToRequestDownload();
}

void Downloader::requestDownloadAfterTimeout()
{
    kivDebug() << d->timeout << d->state();
    if (d->state() == Init) {
        d->setState(WaitForTimeout);
        d->startAfter(d->timeout);
    }
}

void Downloader::timeOut()
{
    switch (d->expire(Q_FUNC_INFO)) {
    case DownloaderPrivate::Step::Wait:
        break;
    case DownloaderPrivate::Step::FirstTry:
        subscribeDownloadRequest();
        break;
    case DownloaderPrivate::Step::Retry:
        tryToRequestDownload();
        break;
    case DownloaderPrivate::Step::GiveUp:
        emit finished();
        DownloaderPrivate::warnOfGivingUp(Q_FUNC_INFO);
        break;
    }
}

void Downloader::tryToRequestDownload()
{
    if (isRequestPossible() && d->askForConnection(Q_FUNC_INFO))
        requestDownload();
}

void Downloader::checkReply(const HttpData &reply)
{
    if (!d->acceptReply(reply, Q_FUNC_INFO))
        return;

    kivDebug() << kiv::httpTrace(reply.toRawHeader());
    QByteArray content;
    if (!parse(reply, content))
        kivWarning() << "Invalid data";
    else if (d->storeDownload(content, Q_FUNC_INFO))
        emit fileAvailable();
    emit finished();
}

void Downloader::checkSocketError(QAbstractSocket::SocketError error)
{
    d->takeSocketError(error, Q_FUNC_INFO);
}

void Downloader::subscribeDownloadRequest()
{
    kivDebug();
    ServiceFactory::watchForService<NetworkPermissionsTracker>(
        this, SLOT(subscribeToNetworkPermissionsTracker()));
    ServiceFactory::watchForService<OffboardServices>(this, SLOT(subscribeToOffboardServices()));
}

bool Downloader::parse(const HttpData &, QByteArray &)
{
    return false;
}

bool Downloader::prepareRequestHttpBody(HttpData &)
{
    return true;
}

QMap<QByteArray, QByteArray> &Downloader::requestHeaders()
{
    return d->requestHeaders;
}

bool Downloader::hasCapabilities(quint16 capabilities) const
{
    return (d->capabilities & capabilities) == capabilities;
}

void Downloader::requestDownload()
{
    const bool posts = d->application == OffboardServices::SttAccountInfo;
    std::optional<HttpData> request =
        d->beginRequest(posts ? HttpMethod::Post : HttpMethod::Get, Q_FUNC_INFO);
    if (!request)
        return;

    if (prepareRequestHttpBody(*request)) {
        d->send(*request, Q_FUNC_INFO);
    } else {
        kivWarning() << "Incomplete request:" << kiv::httpTrace(request->toRawData());
        d->setState(BackendError);
    }
}

QDebug &operator<<(QDebug &debug, Downloader::State state)
{
    return DownloaderPrivate::printState(debug, state);
}
