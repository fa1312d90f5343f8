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
/// slots timeOut(), checkReply() and checkSocketError(), and the owner's setState(), a friend,
/// which traces every change. What it logs goes under the \a signature of the owner's operation
/// that it works for.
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
    /// Only for the owner's setState(), which traces the change under the owner's own name.
    void storeState(typename Owner::State state) { m_state = state; }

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
    Step expire(const char *signature)
    {
        kivDebugIn(signature) << m_attempts << m_state;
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

    static void warnOfGivingUp(const char *signature)
    {
        kivWarningIn(signature) << "Failed to download in" << MaxAttempts << "times.";
    }

    /// Starts a connection unless there is one. Returns whether the request is to be sent now.
    bool askForConnection(const char *signature)
    {
        if (link.isConnectionValid()) {
            if (m_state != Owner::WaitForConnection)
                kivWarningIn(signature) << "Invalid backend connection";
            return m_state == Owner::WaitForConnection;
        }

        HttpBackendClient *client = link.acquireClient({
            {SIGNAL(replyReceived(HttpData)), SLOT(checkReply(HttpData))},
                    {SIGNAL(error(QAbstractSocket::SocketError)),
                            SLOT(checkSocketError(QAbstractSocket::SocketError))},
                    },
                    signature);
        if (client)
            client->connectToBackend();
        return client && m_state == Owner::WaitForConnection;
    }

    /// Waits for the connection, and enters Downloading with the request to send.
    std::optional<HttpData> beginRequest(HttpMethod::Type method, const char *signature)
    {
        kivDebugIn(signature);
        if (m_state != Owner::WaitForConnection)
            return std::nullopt;
        if (!link.client())
            return fail("No connection available.", signature);
        if (!link.reconnectIfNeeded())
            return fail("No connection available", signature);
        const QString target = link.createRequestUrl();
        if (target.isEmpty())
            return fail("Invalid URL.", signature);

        setState(Owner::Downloading);
        HttpData request = link.client()->createHttpRequest(method, target);
        request.addHeaders(requestHeaders);
        return request;
    }

    void send(const HttpData &request, const char *signature)
    {
        kivDebugIn(signature) << "Requesting downloading" << kiv::httpTrace(request.toRawData());
        if (HttpBackendClient *client = link.client())
            client->sendRequest(request);
    }

    /// Whether the \a reply is the awaited one and a success, which ends the cycle.
    bool acceptReply(const HttpData &reply, const char *signature)
    {
        constexpr int StatusOk = 200;
        if (m_state != Owner::Downloading)
            return false;

        kivDebugIn(signature) << "HTTP Response available:";
        if (reply.statusCode != StatusOk)
            kivWarningIn(signature) << kiv::httpTrace(reply.toRawData());
        setState(reply.statusCode == StatusOk ? Owner::Done : Owner::BackendError);
        return m_state == Owner::Done;
    }

    void takeSocketError(QAbstractSocket::SocketError error, const char *signature)
    {
        kivDebugIn(signature) << error;
        // Sooner or later the server closes the idle connection of a finished download.
        if (m_state != Owner::Done)
            setState(Owner::BackendError);
    }

    /// Whether the file at \a path was stored. Logs why not.
    static bool checkStored(const QString &path, kiv::FileReplacement result, const char *signature)
    {
        if (result == kiv::FileReplacement::NotOpened)
            kivCriticalIn(signature) << "Unable to open file for writing" << path;
        else if (result == kiv::FileReplacement::NotWritten)
            kivCriticalIn(signature) << "Error occurred during the writing.";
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

    void setState(typename Owner::State state) { m_owner->setState(state); }

    std::nullopt_t fail(const char *reason, const char *signature)
    {
        kivWarningIn(signature) << reason;
        setState(Owner::BackendError);
        return std::nullopt;
    }

    Owner *const m_owner;
    typename Owner::State m_state = Owner::Init;
    int m_attempts = 0;
    QTimer m_timer;
};
