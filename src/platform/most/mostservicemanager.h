#pragma once

#include "platform/most/mosttransport.h"

#include <QMutex>
#include <QVector>

class AbstractMostController;

/// Joins the controllers of this process to the bus. It owns neither them nor the transport.
/// Every call is thread-safe, and reaches the controllers through their event loops.
class KIV_PLATFORM_EXPORT MostServiceManager
{
public:
    /// Null only once the platform is being unloaded, after the libraries and the host that use
    /// it, or after the process has exited.
    static MostServiceManager *instance();

    /// Connects \a controller whenever its block is there. A second add changes nothing.
    void add(AbstractMostController *controller);
    /// Ends the connection of \a controller. Its disconnected() follows even if it had none.
    /// A controller that is deleted need not be removed.
    void remove(AbstractMostController *controller);

    /// Plugs in the bus, or unplugs it if \a transport is null, as a transport must before it is
    /// destroyed. The blocks of the previous one disappear.
    void setTransport(MostTransport *transport);

    // What the transport reports.
    void blockAppeared(MostBlock block, quint16 deviceAddress);
    void blockDisappeared(MostBlock block);
    void receive(const MostMessage &message);

private:
    friend class AbstractMostController;

    struct PresentBlock
    {
        MostBlock block;
        quint16 deviceAddress;
    };

    MostServiceManager() = default;
    ~MostServiceManager();

    void send(const MostMessage &message);
    void forget(AbstractMostController *controller);
    QVector<PresentBlock>::iterator findBlock(MostBlock block);

    QRecursiveMutex m_mutex;
    MostTransport *m_transport = nullptr;
    QVector<PresentBlock> m_blocks;
    QVector<AbstractMostController *> m_added;
    /// Also holds removed controllers, which get the answers to their last requests.
    QVector<AbstractMostController *> m_listeners;
};
