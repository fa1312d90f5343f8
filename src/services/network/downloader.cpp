#include "services/network/downloader.h"

#include "platform/io/fileroot.h"
#include "platform/io/jsonfile.h"
#include "platform/io/log.h"
#include "services/network/private/downloader_p.h"
#include "services/network/private/trackersubscription_p.h"

#include <QFile>
#include <QJsonObject>

namespace {

// The bound of the random start delay, the "interval", is halved at every start, so that short
// trips get their download in the end.
constexpr int FirstIntervalMs = 3000000;

constexpr char TimestampKey[] = "timestamp";
constexpr char IntervalKey[] = "interval";
constexpr char DownloadedKey[] = "downloaded";

} // namespace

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

    const bool requestNeeded = isRequestNeeded();
    kivDebug() << requestNeeded;
    if (requestNeeded) {
        requestDownloadAfterTimeout();
    } else {
        setState(Done);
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
        setState(WaitForTimeout);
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
    else if (storeDownload(content, Q_FUNC_INFO))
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

void Downloader::setState(State state)
{
    kivDebug() << state;
    d->storeState(state);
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
        setState(BackendError);
    }
}

QDebug &operator<<(QDebug &debug, Downloader::State state)
{
    return DownloaderPrivate::printState(debug, state);
}

bool Downloader::isRequestNeeded()
{
    // A record that cannot be written makes no download due: else one would be due at every start.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    if (!QFile::exists(kiv::rootedPath(d->timestampFilePath))) {
        d->setTimeout(0);
        return writeTimestampFile(now, FirstIntervalMs, false);
    }

    QDateTime timestamp;
    int interval = 0;
    bool downloaded = false;
    if (!readTimestampFile(timestamp, interval, downloaded)) {
        kivCritical() << "Failed to read timestamp file.";
        d->setTimeout(FirstIntervalMs);
        return writeTimestampFile(now, FirstIntervalMs, false);
    }

    kivDebug() << "Current time" << now;
    kivDebug() << "Cached time" << timestamp << interval << downloaded;
    if (!writeTimestampFile(timestamp, interval / 2, downloaded)) {
        kivCritical() << "Failed to write timestamp file.";
        return false;
    }
    d->setTimeout(downloaded ? interval : 0);
    return !downloaded || timestamp.secsTo(now) >= DownloadTimerInterval;
}

bool Downloader::storeDownload(const QByteArray &content, const char *signature) const
{
    if (!d->checkStored(d->filePath, kiv::replaceFile(d->filePath, content), signature))
        return false;

    // Stored records hold the time of a download as local time, and every other one as UTC.
    if (writeTimestampFile(QDateTime::currentDateTime(), FirstIntervalMs, true))
        return true;
    kivCriticalIn(signature) << "Error occurred during the writing.";
    return false;
}

bool Downloader::readTimestampFile(QDateTime &timestamp, int &interval, bool &downloaded) const
{
    const QJsonDocument document = JsonFile::loadDocument(kiv::rootedPath(d->timestampFilePath));
    if (!document.isObject()) {
        kivWarning() << "Unable to parse file:" << d->timestampFilePath;
        return false;
    }

    const QJsonObject record = document.object();
    timestamp = QDateTime::fromString(record[TimestampKey].toString(), Qt::ISODate);
    interval = record[IntervalKey].toInt();
    downloaded = record[DownloadedKey].toBool();
    return timestamp.isValid() && record.contains(IntervalKey) && record.contains(DownloadedKey);
}

bool Downloader::writeTimestampFile(const QDateTime &timestamp, int interval, bool downloaded) const
{
    kivDebug() << timestamp << interval << downloaded;
    const QJsonObject record = {
        {TimestampKey, timestamp.toString(Qt::ISODate)},
        {IntervalKey, interval},
        {DownloadedKey, downloaded},
    };
    // A full disk lets the file open, and fails only its writing.
    if (kiv::replaceFile(d->timestampFilePath, QJsonDocument(record).toJson())
        == kiv::FileReplacement::Done) {
        return true;
    }
    kivWarning() << "Unable to open file for writing:" << d->timestampFilePath;
    return false;
}
