#pragma once

#include "services/network/httpdata.h"

#include <QAbstractSocket>

#include <memory>

template<typename Owner>
class DownloadCycle;

/// Fetches the keywords of the third party voice service into /dev/shmem/thirdpartykeywords.eco,
/// once in its life.
///
/// It starts by itself when that service is provisioned and there is a data connection, and tries
/// three times within three minutes. A failed download leaves the stored file as it was, and a
/// failed write leaves none. Use it on its own thread, which it blocks while it connects.
class KIV_SERVICES_EXPORT ThirdPartyKeywordsDownloader : public QObject
{
    Q_OBJECT

public:
    enum State { Init = 0, WaitForConnection = 1, Downloading = 2, Done = 3, BackendError = 4 };
    Q_ENUM(State)

    ThirdPartyKeywordsDownloader();
    ~ThirdPartyKeywordsDownloader() override;

    bool isRequestPossible() const;
    /// Gives \a content the decoded body of the \a reply. False if it cannot be decoded.
    bool parse(const HttpData &reply, QByteArray &content);
    /// Starts the cycle from the event loop, unless it has begun already.
    void startDownload();

public Q_SLOTS:
    void subscribeToOffboardServices();
    void unsubscribeFromOffboardServices();
    void subscribeToNetworkPermissionsTracker();
    void unsubscribeFromNetworkPermissionsTracker();
    void updateCapabilities(quint16 capabilities);
    void updateThirdPartyPermission(bool activated);
    void prepareSendRequest();
    void checkReply(const HttpData &reply);
    void checkSocketError(QAbstractSocket::SocketError error);
    void timeOut();

Q_SIGNALS:
    /// The file has just been written.
    void fileAvailable();
    /// The cycle is over, with or without a new file.
    void finished();

private:
    using Cycle = DownloadCycle<ThirdPartyKeywordsDownloader>;
    friend Cycle;

    void setState(State state);
    void sendRequest();

    const std::unique_ptr<Cycle> d;
    bool m_thirdPartyPermission = false;
};

KIV_SERVICES_EXPORT QDebug &operator<<(QDebug &debug, ThirdPartyKeywordsDownloader::State state);
