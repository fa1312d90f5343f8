#include "services/network/private/downloader_p.h"

#include "platform/io/fileroot.h"
#include "platform/io/jsonfile.h"

#include <QFile>
#include <QJsonObject>
#include <QRandomGenerator>

namespace {

// The start delay is random, so that the vehicles of a fleet do not all ask at once. Its bound,
// the "interval", is halved at every start, so that short trips get their download in the end.
constexpr int FirstIntervalMs = 3000000;
constexpr int DelayStepMs = 30000;

constexpr char TimestampKey[] = "timestamp";
constexpr char IntervalKey[] = "interval";
constexpr char DownloadedKey[] = "downloaded";

} // namespace

DownloaderPrivate::DownloaderPrivate(Downloader *owner,
                                     OffboardServices::Application downloadApplication,
                                     QString contentPath, QString recordPath)
    : DownloadCycle(owner, downloadApplication)
    , application(downloadApplication)
    , filePath(std::move(contentPath))
    , timestampFilePath(std::move(recordPath))
{
}

bool DownloaderPrivate::isRequestNeeded()
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QDateTime timestamp = now;
    int interval = FirstIntervalMs;
    bool downloaded = false;
    bool written = false;
    if (!QFile::exists(kiv::rootedPath(timestampFilePath))) {
        setTimeout(0);
        written = writeTimestampFile(now, FirstIntervalMs, false);
    } else if (!readTimestampFile(timestamp, interval, downloaded)) {
        kivCritical() << "Failed to read timestamp file.";
        setTimeout(FirstIntervalMs);
        downloaded = false;
        written = writeTimestampFile(now, FirstIntervalMs, false);
    } else {
        kivDebug() << "Current time" << now;
        kivDebug() << "Cached time" << timestamp << interval << downloaded;
        setTimeout(downloaded ? interval : 0);
        written = writeTimestampFile(timestamp, interval / 2, downloaded);
    }

    // Without a record of its schedule, a download would be due again at every start.
    if (!written) {
        kivCritical() << "Failed to write timestamp file.";
        return false;
    }
    return !downloaded || timestamp.secsTo(now) >= DownloadTimerInterval;
}

bool DownloaderPrivate::storeDownload(const QByteArray &content, const char *signature) const
{
    if (!checkStored(filePath, kiv::replaceFile(filePath, content), signature))
        return false;

    // Stored records hold the time of a download as local time, and every other one as UTC.
    if (writeTimestampFile(QDateTime::currentDateTime(), FirstIntervalMs, true))
        return true;
    kivCriticalIn(signature) << "Error occurred during the writing.";
    return false;
}

void DownloaderPrivate::setTimeout(int boundMs)
{
    // A damaged record may hold a negative bound; its size bounds the delay all the same.
    const int steps = qAbs(boundMs / DelayStepMs);
    timeout = steps > 0 ? DelayStepMs * QRandomGenerator::global()->bounded(steps) : 0;
}

bool DownloaderPrivate::readTimestampFile(QDateTime &timestamp, int &interval,
                                          bool &downloaded) const
{
    const QJsonDocument document = JsonFile::loadDocument(kiv::rootedPath(timestampFilePath));
    if (!document.isObject()) {
        kivWarning() << "Unable to parse file:" << timestampFilePath;
        return false;
    }

    const QJsonObject record = document.object();
    timestamp = QDateTime::fromString(record[TimestampKey].toString(), Qt::ISODate);
    interval = record[IntervalKey].toInt();
    downloaded = record[DownloadedKey].toBool();
    return timestamp.isValid() && record.contains(IntervalKey) && record.contains(DownloadedKey);
}

bool DownloaderPrivate::writeTimestampFile(const QDateTime &timestamp, int interval,
                                           bool downloaded) const
{
    kivDebug() << timestamp << interval << downloaded;
    const QJsonObject record = {
        {TimestampKey, timestamp.toString(Qt::ISODate)},
        {IntervalKey, interval},
        {DownloadedKey, downloaded},
    };
    // A full disk lets the file open, and fails only its writing.
    if (kiv::replaceFile(timestampFilePath, QJsonDocument(record).toJson())
        == kiv::FileReplacement::Done) {
        return true;
    }
    kivWarning() << "Unable to open file for writing:" << timestampFilePath;
    return false;
}
