#include "services/network/private/downloader_p.h"

#include <QRandomGenerator>

namespace {

// The start delay is random, so that the vehicles of a fleet do not all ask at once.
constexpr int DelayStepMs = 30000;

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

void DownloaderPrivate::setTimeout(int boundMs)
{
    // A damaged record may hold a negative bound; its size bounds the delay all the same.
    const int steps = qAbs(boundMs / DelayStepMs);
    timeout = steps > 0 ? DelayStepMs * QRandomGenerator::global()->bounded(steps) : 0;
}
