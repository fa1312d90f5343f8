#pragma once

#include "services/network/httpdata.h"
#include "services/network/offboardservices.h"

#include <QAbstractSocket>

#include <memory>

class DownloaderPrivate;
class QDateTime;
template<typename Owner>
class DownloadCycle;

/// The age in seconds that a download must reach before the next one is due; seven days at first.
extern KIV_SERVICES_EXPORT qint64 DownloadTimerInterval;

/// The base of the periodic downloads: it keeps one file of the online backend up to date.
///
/// A download that is due starts after a random delay, waits for a data connection and for
/// OffboardServices, and is tried three times within three minutes. Whatever fails leaves the
/// stored file as it was. Use it on its own thread, which it blocks while it connects.
class KIV_SERVICES_EXPORT Downloader : public QObject
{
    Q_OBJECT

public:
    enum State {
        Init = 0,
        WaitForTimeout = 1,
        WaitForConnection = 2,
        Downloading = 3,
        Done = 4,
        BackendError = 5,
    };
    Q_ENUM(State)

    /// The file at \a timestampFilePath remembers the last download across restarts.
    Downloader(OffboardServices::Application application, const QString &filePath,
               const QString &timestampFilePath);
    ~Downloader() override;

    /// Starts the download if it is due. Connect the signals first: both may come during the call.
    virtual void initialize();
    /// Whether there is a data connection, as far as this object has learnt.
    virtual bool isRequestPossible() const;

public Q_SLOTS:
    void subscribeToOffboardServices();
    void unsubscribeFromOffboardServices();
    void subscribeToNetworkPermissionsTracker();
    void unsubscribeFromNetworkPermissionsTracker();
    void updateCapabilities(quint16 capabilities);
    void requestDownloadAfterTimeout();
    void timeOut();
    void tryToRequestDownload();
    void checkReply(const HttpData &reply);
    void checkSocketError(QAbstractSocket::SocketError error);
    void subscribeDownloadRequest();

Q_SIGNALS:
    /// The file is there from an earlier download, or has just been replaced.
    void fileAvailable();
    /// The cycle is over, with or without a new file.
    void finished();

protected:
    /// Turns a successful \a reply into the \a content of the file. False refuses it, and it is
    /// not asked for again in this cycle.
    virtual bool parse(const HttpData &reply, QByteArray &content);
    /// Completes the \a request. False fails this try.
    virtual bool prepareRequestHttpBody(HttpData &request);

    /// What is added to the headers of every request.
    QMap<QByteArray, QByteArray> &requestHeaders();
    /// Whether the tracker has reported every one of these \a capabilities.
    bool hasCapabilities(quint16 capabilities) const;

private:
    friend class DownloadCycle<Downloader>;

    void setState(State state);
    void requestDownload();
    /// Whether a download is due. Also chooses its timeout, and updates the timestamp file.
    bool isRequestNeeded();
    bool readTimestampFile(QDateTime &timestamp, int &interval, bool &downloaded) const;
    bool writeTimestampFile(const QDateTime &timestamp, int interval, bool downloaded) const;
    /// Replaces the file, and records the download.
    bool storeDownload(const QByteArray &content, const char *signature) const;

    const std::unique_ptr<DownloaderPrivate> d;
};

KIV_SERVICES_EXPORT QDebug &operator<<(QDebug &debug, Downloader::State state);
