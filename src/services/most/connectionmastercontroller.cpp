/*
 * Mirrors the connection table of the block in a hash and sends requests to build or remove a
 * connection. Once the block is connected, the controller subscribes to the table, and
 * cacheConnectionTable() puts each report into the hash, from which contains() and
 * connectionStatus() answer. The requests leave the hash alone, and their failures are just
 * logged.
 */
#include "services/most/connectionmastercontroller.h"

#include "platform/io/log.h"
#include "services/most/private/positionedlist_p.h"
#include "services/most/streamables/recordstreams_p.h"

namespace {

constexpr MostBlock Block = {0x03, 0};

enum FunctionId : quint16 {
    BuildHighSyncConnection = 0x053,
    RemoveHighSyncConnection = 0x054,
    HighSyncConnectionTable = 0xC03,
};

} // namespace

// Not in the header, where it would be a "unique" symbol, which keeps the library loaded for good.
const quint8 ConnectionMasterController::UnknownStatus = 15;

ConnectionMasterController::ConnectionMasterController()
    : AbstractMostController(Block.fblockId, Block.instanceId, false, 0, 0)
{
    kivDebug();
    // The hash is the payload type of highSyncConnectionTableChanged(), so it is registered
    // together with the property.
    kiv::registerMostList<QHash<quint16, quint8>>("QHash<quint16, quint8>");
    addMostProperty(HighSyncConnectionTable, "highSyncConnectionTable");
    addMostAckMethod(BuildHighSyncConnection, "buildHighSyncConnection");
    addMostAckMethod(RemoveHighSyncConnection, "removeHighSyncConnection");

    // These connections are matched by their text at run time. After a change to the name or the
    // argument types of a signal or slot, the code still compiles, but the connection fails with a
    // warning.
    connect(this, SIGNAL(connected(quint16)), SLOT(enableNotifications()));
    connect(this, SIGNAL(highSyncConnectionTableChanged(quint16,QHash<quint16,quint8>)),
                         SLOT(cacheConnectionTable(quint16,QHash<quint16,quint8>)));
    connect(this, SIGNAL(buildHighSyncConnectionFailed(SenderHandle,quint8,QByteArray)),
                         SLOT(displayBuildHighSyncConnectionError(SenderHandle,quint8,QByteArray)));
    connect(this,
            SIGNAL(removeHighSyncConnectionFailed(SenderHandle,quint8,QByteArray)),
                   SLOT(displayRemoveHighSyncConnectionError(SenderHandle,quint8,QByteArray)));
}

ConnectionMasterController::~ConnectionMasterController()
{
    kivDebug();
}

bool ConnectionMasterController::contains(quint16 id) const
{
    return m_connectionTable.contains(id);
}

quint8 ConnectionMasterController::connectionStatus(quint16 id) const
{
    // A stored status of 15 looks the same as a missing id; contains() tells the two apart.
    return m_connectionTable.value(id, UnknownStatus);
}

void ConnectionMasterController::buildHighSyncConnection(quint16 id)
{
    kivDebug() << id;
    // The table is not consulted first, so a request for an id that it already holds is sent as
    // well.
    methodStartResult(BuildHighSyncConnection, Q_ARG(quint16, id));
}

void ConnectionMasterController::removeHighSyncConnection(quint16 id)
{
    kivDebug() << id;
    methodStartResult(RemoveHighSyncConnection, Q_ARG(quint16, id));
}

void ConnectionMasterController::enableNotifications()
{
    kivDebug();
    setNotificationEnabled(HighSyncConnectionTable, true);
}

void ConnectionMasterController::cacheConnectionTable(quint16 offset,
                                                      const QHash<quint16, quint8> &connections)
{
    // A whole list replaces the table, so ids that it lacks disappear, and an empty one clears it.
    // A partial list overwrites or adds, but removes nothing: {5: 1, 7: 2} and a partial {7: 4, 9:
    // 1} give {5: 1, 7: 4, 9: 1}.
    if (offset == kiv::WholeList)
        m_connectionTable = connections;
    else
        m_connectionTable.insert(connections);
}

void ConnectionMasterController::displayBuildHighSyncConnectionError(SenderHandle handle,
                                                                     quint8 errorCode,
                                                                     const QByteArray &errorInfo)
{
    // The error info is raw bytes, hence the hexadecimal digits.
    kivDebug() << handle << errorCode << errorInfo.toHex();
}

void ConnectionMasterController::displayRemoveHighSyncConnectionError(SenderHandle handle,
                                                                      quint8 errorCode,
                                                                      const QByteArray &errorInfo)
{
    kivDebug() << handle << errorCode << errorInfo.toHex();
}
