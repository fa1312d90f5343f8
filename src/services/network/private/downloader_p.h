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

    /// Whether a download is due. Also chooses its timeout, and updates the timestamp file.
    bool isRequestNeeded();
    /// Replaces the file, and records the download.
    bool storeDownload(const QByteArray &content, const char *signature) const;

    const OffboardServices::Application application;
    const QString filePath;
    const QString timestampFilePath;
    int timeout = 0; ///< The start delay in milliseconds.

private:
    void setTimeout(int boundMs);
    bool readTimestampFile(QDateTime &timestamp, int &interval, bool &downloaded) const;
    bool writeTimestampFile(const QDateTime &timestamp, int interval, bool downloaded) const;
};
