#pragma once

#include "platform/dsi/dsitransport.h"

#include <QMap>
#include <QSet>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

class DsiParty;

/// Joins the DSI clients and servers of this process to the other components, and calls them back
/// on a thread of its own. It owns neither them nor the transport. Every call is thread-safe.
class KIV_PLATFORM_EXPORT DsiServiceManager
{
    Q_DISABLE_COPY(DsiServiceManager)

public:
    /// Null once the manager has been destroyed, while the process exits.
    static DsiServiceManager *instance();

    /// Callbacks begin when the thread that created \a party is back in its event loop, so a
    /// constructor may add its own object. A second add changes nothing.
    void add(DsiParty *party);
    /// Waits for a running callback of \a party. None follows, and the party sends no more.
    void remove(DsiParty *party);

    /// Plugs in the way to the other components, or unplugs it if \a transport is null, as a
    /// transport must before it is destroyed. The servers of the previous one disappear.
    void setTransport(DsiTransport *transport);

    // What the transport reports.
    void serverAppeared(const QByteArray &interfaceName);
    void serverDisappeared(const QByteArray &interfaceName);
    void receive(const DsiMessage &message);

    /// Waits for the callbacks that are due at the time of the call.
    void flush();

private:
    friend class CDSIOStream;

    using Lock = std::unique_lock<std::mutex>;
    using Callback = std::function<void(DsiParty &)>;

    struct Member
    {
        DsiParty *party = nullptr;
        bool constructed = false;
        std::deque<Callback> heldBack = {};
    };

    struct Job
    {
        quint32 partyId;
        Callback callback;
    };

    DsiServiceManager();
    ~DsiServiceManager();

    bool send(const DsiMessage &message);
    void release(quint32 partyId);
    void run();
    bool onOwnThread() const;

    // These need m_mutex to be held.
    void post(quint32 partyId, Callback callback);
    void postEvent(quint32 partyId, DSI::InternalEvent event);
    QList<quint32> partiesOf(const QByteArray &interfaceName, DSI::Command incoming) const;

    std::mutex m_transportMutex;
    DsiTransport *m_transport = nullptr;

    std::mutex m_mutex; ///< Guards all that follows, and is never held during a callback.
    std::condition_variable m_changed;
    QSet<QByteArray> m_servers;
    QMap<quint32, Member> m_members;
    quint32 m_lastPartyId = 0;
    std::deque<Job> m_jobs;
    quint64 m_jobsPosted = 0;
    quint64 m_jobsDone = 0;
    DsiParty *m_calledParty = nullptr;
    bool m_stopping = false;

    std::thread m_thread;
};
