#pragma once

#include "services/network/downloader.h"
#include "services/network/private/downloadcycle_p.h"

#include <QDateTime>

/// Adds the files to a download cycle, and with them the decision when it is due.
class DownloaderPrivate : public DownloadCycle<Downloader>
{
public:
    DownloaderPrivate(Downloader *owner, OffboardServices::Application downloadApplication,
                      QString contentPath, QString recordPath);

    const OffboardServices::Application application;
    const QString filePath;
    const QString timestampFilePath;
    int timeout = 0; ///< The start delay in milliseconds.

    /// Chooses the start delay below \a boundMs.
    void setTimeout(int boundMs);
};
