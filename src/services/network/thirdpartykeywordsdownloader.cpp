#include "services/network/thirdpartykeywordsdownloader.h"

#include "platform/io/log.h"
#include "services/network/private/downloadcycle_p.h"
#include "services/network/private/trackersubscription_p.h"

namespace {

constexpr char FilePath[] = "/dev/shmem/thirdpartykeywords.eco";

} // namespace

ThirdPartyKeywordsDownloader::ThirdPartyKeywordsDownloader()
    : d(std::make_unique<Cycle>(this, OffboardServices::ThirdPartyKeywords))
{
    kivDebug();
    d->requestHeaders["Content-Length"] = "0";
    ServiceFactory::watchForService<NetworkPermissionsTracker>(
        this, SLOT(subscribeToNetworkPermissionsTracker()));
    ServiceFactory::watchForService<OffboardServices>(this, SLOT(subscribeToOffboardServices()));
}

ThirdPartyKeywordsDownloader::~ThirdPartyKeywordsDownloader()
{
    unsubscribeFromNetworkPermissionsTracker();
    unsubscribeFromOffboardServices();
}

bool ThirdPartyKeywordsDownloader::isRequestPossible() const
{
    return m_thirdPartyPermission && (d->capabilities & NetworkPermissionsTracker::DataConnection);
}

bool ThirdPartyKeywordsDownloader::parse(const HttpData &reply, QByteArray &content)
{
    const std::optional<QByteArray> body = reply.decodedBody();
    if (body)
        content = *body;
    return body.has_value();
}

void ThirdPartyKeywordsDownloader::startDownload()
{
    if (d->state() == Init) {
        kivDebug() << d->state();
        d->startAfter(0);
    }
}

void ThirdPartyKeywordsDownloader::subscribeToOffboardServices()
{
    if (d->subscribe(SLOT(prepareSendRequest())))
        prepareSendRequest();
}

void ThirdPartyKeywordsDownloader::unsubscribeFromOffboardServices()
{
    d->link.unsubscribe();
}

void ThirdPartyKeywordsDownloader::subscribeToNetworkPermissionsTracker()
{
    NetworkPermissionsTracker *tracker = kiv::subscribeToTracker(this);
    if (!tracker)
        return;

    connect(tracker, SIGNAL(thirdPartyPermissionChanged(bool)),
                            SLOT(updateThirdPartyPermission(bool)), Qt::UniqueConnection);
    m_thirdPartyPermission = tracker->isThirdPartyActive();
    updateCapabilities(tracker->currentCapabilities());
}

void ThirdPartyKeywordsDownloader::unsubscribeFromNetworkPermissionsTracker()
{
    kiv::unsubscribeFromTracker(this);
}

void ThirdPartyKeywordsDownloader::updateCapabilities(quint16 capabilities)
{
    d->capabilities = capabilities;
    if (isRequestPossible())
        startDownload();
}

void ThirdPartyKeywordsDownloader::updateThirdPartyPermission(bool activated)
{
    m_thirdPartyPermission = activated;
    if (isRequestPossible())
        startDownload();
}

void ThirdPartyKeywordsDownloader::prepareSendRequest()
{
    if (!isRequestPossible())
        kivWarning() << "Download request is not possible";
    else if (d->askForConnection(Q_FUNC_INFO))
        sendRequest();
}

void ThirdPartyKeywordsDownloader::checkReply(const HttpData &reply)
{
    if (!d->acceptReply(reply, Q_FUNC_INFO))
        return;

    kivDebug() << kiv::httpTrace(reply.toRawData());
    QByteArray content;
    if (!parse(reply, content))
        kivWarning() << "Invalid data";
    else if (Cycle::checkStored(FilePath, kiv::replaceSharedFile(FilePath, content), Q_FUNC_INFO))
        emit fileAvailable();
    emit finished();
}

void ThirdPartyKeywordsDownloader::checkSocketError(QAbstractSocket::SocketError error)
{
    d->takeSocketError(error, Q_FUNC_INFO);
}

void ThirdPartyKeywordsDownloader::timeOut()
{
    switch (d->expire(Q_FUNC_INFO)) {
    case Cycle::Step::Wait:
        break;
    case Cycle::Step::FirstTry:
    case Cycle::Step::Retry:
        prepareSendRequest();
        break;
    case Cycle::Step::GiveUp:
        Cycle::warnOfGivingUp(Q_FUNC_INFO);
        emit finished();
        break;
    }
}

void ThirdPartyKeywordsDownloader::setState(State state)
{
    kivDebug() << state;
    d->storeState(state);
}

void ThirdPartyKeywordsDownloader::sendRequest()
{
    if (const std::optional<HttpData> request = d->beginRequest(HttpMethod::Get, Q_FUNC_INFO))
        d->send(*request, Q_FUNC_INFO);
}

QDebug &operator<<(QDebug &debug, ThirdPartyKeywordsDownloader::State state)
{
    return DownloadCycle<ThirdPartyKeywordsDownloader>::printState(debug, state);
}
