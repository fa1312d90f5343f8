#include "simulator/most/auxinblock.h"

#include "platform/most/mostbytestream.h"

namespace sim {

namespace {

enum FunctionId : quint16 {
    DeviceInfoProperty = 0xC9A,
    SessionStateProperty = 0xCA0,
    OpenSessionMethod = 0xCA1,
    CloseSessionMethod = 0xCA2,
    QuerySessionMethod = 0xCA3,
    QuerySessionDataMethod = 0xCA4,
};

enum ErrorCode : quint8 { FunctionNotAvailable = 0x03, ParameterWrong = 0x06 };

constexpr quint8 AllColumns = 0;
constexpr quint8 AudioQueryData = 1;

/// The bytes of a mask are in the order of a big-endian number.
bool testBit(const QByteArray &mask, int bit)
{
    const int index = mask.size() - 1 - bit / 8;
    return index >= 0 && (quint8(mask.at(index)) >> bit % 8 & 1);
}

} // namespace

AuxInBlock::AuxInBlock(MostBus &bus, quint8 instanceId)
    : FunctionBlock(bus, {0x24, instanceId})
{
    setDeviceReady(true);
    publishSessions();
}

void AuxInBlock::setDeviceReady(bool ready)
{
    constexpr quint8 AllRows = 0, Number = 1, Ready = 2, Absent = 0, Type = 0, ConnectionType = 0;
    setProperty(DeviceInfoProperty, mostPayload(AllRows, AllColumns, Number, ready ? Ready : Absent,
                                                Type, ConnectionType, QStringLiteral("Player")));
}

void AuxInBlock::handleCall(Call &call)
{
    switch (call.functionId) {
    case OpenSessionMethod:
        return openSession(call);
    case CloseSessionMethod:
        return closeSession(call);
    case QuerySessionMethod:
        return querySession(call);
    case QuerySessionDataMethod:
        return querySessionData(call);
    default:
        return fail(call, FunctionNotAvailable);
    }
}

void AuxInBlock::openSession(Call &call)
{
    constexpr quint16 HighestId = 0xFFFE;
    quint8 controller = 0;
    call.arguments >> controller;

    m_lastSessionId = m_lastSessionId % HighestId + 1;
    m_sessions.insert(m_lastSessionId, {controller});
    succeed(call, mostPayload(controller, m_lastSessionId));
}

void AuxInBlock::closeSession(Call &call)
{
    quint8 controller = 0;
    quint16 sessionId = 0;
    call.arguments >> controller >> sessionId;
    if (!m_sessions.remove(sessionId))
        return fail(call, ParameterWrong);

    succeed(call);
    publishSessions();
}

void AuxInBlock::querySession(Call &call)
{
    quint32 searchFlags = 0, selector = 0;
    quint16 sessionId = 0;
    quint8 queryData = 0;
    MostShortByteStream resultMask, filterMask;
    call.arguments >> searchFlags >> sessionId >> queryData >> selector >> resultMask >> filterMask;
    const auto session = m_sessions.find(sessionId);
    if (session == m_sessions.end() || queryData != AudioQueryData)
        return fail(call, ParameterWrong);

    *session = {session->controller, true, resultMask.bytes, filterMask.bytes};
    succeed(call, mostPayload(sessionId));
    publishSessions();
}

void AuxInBlock::querySessionData(Call &call)
{
    quint32 start = 0;
    quint16 count = 0, queryId = 0;
    call.arguments >> start >> count >> queryId;
    const Session session = m_sessions.value(queryId);
    if (!session.queried || start > quint32(m_items.size()))
        return fail(call, ParameterWrong);

    const QVector<Item> items = m_items.mid(int(start), count);
    MostDataStream page;
    page << start << quint16(items.size()) << quint32(m_items.size()) << AudioQueryData
         << MostShortByteStream{session.resultMask};
    for (const Item &item : items) {
        for (int bit = 0; bit < 8 * session.resultMask.size(); ++bit) {
            if (testBit(session.idMask, bit))
                page << MostShortByteStream{item.id};
            else if (testBit(session.resultMask, bit))
                page << item.name;
        }
    }
    ++m_pagesSent;
    succeed(call, page.data());
}

void AuxInBlock::publishSessions()
{
    constexpr quint16 AllRows = 0;
    constexpr quint8 ResultsReady = 2, QueryType = 0, NoError = 0;
    QByteArray payload = mostPayload(AllRows, AllColumns);
    for (auto session = m_sessions.cbegin(); session != m_sessions.cend(); ++session) {
        const quint16 id = session.key();
        if (session->queried)
            payload +=
                mostPayload(id, session->controller, id, id, ResultsReady, QueryType, NoError);
    }
    setProperty(SessionStateProperty, payload);
}

} // namespace sim
