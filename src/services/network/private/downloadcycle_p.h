#pragma once

#include "platform/io/log.h"
#include "services/network/private/httpsyntax_p.h"
#include "services/network/private/offboardlink_p.h"
#include "services/network/private/replacefile_p.h"

#include <QMetaEnum>
#include <QTimer>

#include <optional>

/// One download, from its first try to the stored file: what Downloader and
/// ThirdPartyKeywordsDownloader share.
///
/// Each numbers its states in its own way, so they are taken from the \a Owner by name, as are the
/// slots timeOut(), checkReply() and checkSocketError().
template<typename Owner>
class DownloadCycle
{
public:
    /// What an expiry of the timer asks of the owner.
    enum class Step { Wait, FirstTry, Retry, GiveUp };

    DownloadCycle(Owner *owner, OffboardServices::Application application)
        : link(owner, application)
        , m_owner(owner)
        , m_timer(owner)
    {
        m_timer.setSingleShot(true);
        // A coarse timer of 20 s or more may fire half a second early.
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, SIGNAL(timeout()), owner, SLOT(timeOut()));
    }

    typename Owner::State state() const { return m_state; }
    void setState(typename Owner::State state)
    {
        kivDebug() << state;
        m_state = state;
    }

    /// Connects the registered OffboardServices' newConnectionAvailable() to the owner's \a slot.
    /// False if none is registered.
    bool subscribe(const char *slot)
    {
        OffboardServices *services = link.subscribe(SLOT(unsubscribeFromOffboardServices()));
        if (services) {
            QObject::connect(services, SIGNAL(newConnectionAvailable()), m_owner, slot,
                                              Qt::UniqueConnection);
        }
        return services;
    }

    /// Sets the first expiry. There is only one timer, however often this is called.
    void startAfter(int delayMs) { m_timer.start(delayMs); }

    /// Counts an expiry. The first three are followed by another after 30, 60 and 90 seconds.
    Step expire()
    {
        kivDebug() << m_attempts << m_state;
        if (m_state == Owner::Done)
            return Step::Wait;
        if (++m_attempts > MaxAttempts) {
            setState(Owner::Done);
            return Step::GiveUp;
        }

        m_timer.start(RetryStepMs * m_attempts);
        // No reply will come from a client that was cleaned.
        const bool awaitsReply = m_state == Owner::Downloading && link.client();
        if (m_state == Owner::WaitForConnection || awaitsReply)
            return Step::Wait;
        setState(Owner::WaitForConnection);
        return m_attempts == 1 ? Step::FirstTry : Step::Retry;
    }

    static void warnOfGivingUp()
    {
        kivWarning() << "Failed to download in" << MaxAttempts << "times.";
    }

    /// Starts a connection unless there is one. Returns whether the request is to be sent now.
    bool askForConnection()
    {
        if (link.isConnectionValid()) {
            if (m_state != Owner::WaitForConnection)
                kivWarning() << "Invalid backend connection";
            return m_state == Owner::WaitForConnection;
        }

        HttpBackendClient *client = link.acquireClient({
            {SIGNAL(replyReceived(HttpData)), SLOT(checkReply(HttpData))},
                    {SIGNAL(error(QAbstractSocket::SocketError)),
                            SLOT(checkSocketError(QAbstractSocket::SocketError))},
                    });
        if (client)
            client->connectToBackend();
        return client && m_state == Owner::WaitForConnection;
    }

    /// Waits for the connection, and enters Downloading with the request to send.
    std::optional<HttpData> beginRequest(HttpMethod::Type method)
    {
        kivDebug();
        if (m_state != Owner::WaitForConnection)
            return std::nullopt;
        if (!link.client())
            return fail("No connection available.");
        if (!link.reconnectIfNeeded())
            return fail("No connection available");
        const QString target = link.createRequestUrl();
        if (target.isEmpty())
            return fail("Invalid URL.");

        setState(Owner::Downloading);
        HttpData request = link.client()->createHttpRequest(method, target);
        request.addHeaders(requestHeaders);
        return request;
    }

    void send(const HttpData &request)
    {
        kivDebug() << "Requesting downloading" << kiv::httpTrace(request.toRawData());
        if (HttpBackendClient *client = link.client())
            client->sendRequest(request);
    }

    /// Whether the \a reply is the awaited one and a success, which ends the cycle.
    bool acceptReply(const HttpData &reply)
    {
        constexpr int StatusOk = 200;
        if (m_state != Owner::Downloading)
            return false;

        kivDebug() << "HTTP Response available:";
        if (reply.statusCode != StatusOk)
            kivWarning() << kiv::httpTrace(reply.toRawData());
        setState(reply.statusCode == StatusOk ? Owner::Done : Owner::BackendError);
        return m_state == Owner::Done;
    }

    void takeSocketError(QAbstractSocket::SocketError error)
    {
        kivDebug() << error;
        // Sooner or later the server closes the idle connection of a finished download.
        if (m_state != Owner::Done)
            setState(Owner::BackendError);
    }

    /// Whether the file at \a path was stored. Logs why not.
    static bool checkStored(const QString &path, kiv::FileReplacement result)
    {
        if (result == kiv::FileReplacement::NotOpened)
            kivCritical() << "Unable to open file for writing" << path;
        else if (result == kiv::FileReplacement::NotWritten)
            kivCritical() << "Error occurred during the writing.";
        return result == kiv::FileReplacement::Done;
    }

    static QDebug &printState(QDebug &debug, typename Owner::State state)
    {
        const QDebugStateSaver saver(debug);
        return debug.nospace() << Owner::staticMetaObject.className() << "::State { "
                               << QMetaEnum::fromType<decltype(state)>().valueToKey(state) << " }";
    }

    OffboardLink link;
    quint16 capabilities = 0;
    QMap<QByteArray, QByteArray> requestHeaders;

private:
    static constexpr int MaxAttempts = 3;
    static constexpr int RetryStepMs = 30000;

    std::nullopt_t fail(const char *reason)
    {
        kivWarning() << reason;
        setState(Owner::BackendError);
        return std::nullopt;
    }

    Owner *const m_owner;
    typename Owner::State m_state = Owner::Init;
    int m_attempts = 0;
    QTimer m_timer;
};
