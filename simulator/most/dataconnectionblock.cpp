#include "simulator/most/dataconnectionblock.h"

#include "platform/records/appcode.h"
#include "simulator/most/credentialsblock.h"

namespace sim {

namespace {

enum FunctionId : quint16 { GrantAccess = 0x250, ReleaseAccess = 0x251, GrantAccessStatus = 0x252 };
enum Result : quint8 { Success = 0, NoNetworkAvailable = 8 };

} // namespace

DataConnectionBlock::DataConnectionBlock(MostBus &bus)
    : FunctionBlock(bus, {0xDC, 1})
{
    setPortRange(30000, 30015);
}

void DataConnectionBlock::setAvailability(Availability availability)
{
    m_availability = availability;
    m_granted = m_granted && availability == Allowed;
    publish();
}

void DataConnectionBlock::setPortRange(quint16 low, quint16 high)
{
    m_portRange = QString::asprintf("%d-%d", low, high);
    publish();
}

void DataConnectionBlock::handleCall(Call &call)
{
    if (call.functionId == GrantAccess) {
        m_granted = m_availability == Allowed;
        succeed(call, mostPayload(quint8(m_granted ? Success : NoNetworkAvailable)));
        publish();
    } else if (call.functionId == ReleaseAccess) {
        m_granted = false;
        succeed(call);
        publish();
    }
}

void DataConnectionBlock::publish()
{
    constexpr quint8 RecordCount = 1;
    constexpr quint8 Zero = 0;
    const QString none;
    setProperty(GrantAccessStatus,
                mostPayload(RecordCount, AppCode::HYBRID_SPEECH_APPCODE, Zero, Zero,
                            quint8(m_granted), Zero, quint8(m_availability), Zero, Zero, none, Zero,
                            none, m_portRange, Zero, CredentialsBlock::ProxyId, Zero, Zero, none,
                            none));
}

} // namespace sim
