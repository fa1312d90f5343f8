#pragma once

#include "simulator/most/functionblock.h"

namespace sim {

/// Hands out the data connection. It starts with access allowed, grants it to online speech when
/// asked, and names the proxy of the CredentialsBlock.
class DataConnectionBlock : public FunctionBlock
{
public:
    enum Availability : quint8 { Allowed = 0, NoNet = 4, RoamingDenied = 5 };

    explicit DataConnectionBlock(MostBus &bus);

    /// Anything but Allowed also withdraws the grant, which has to be asked for again.
    void setAvailability(Availability availability);
    /// The local ports of the grant, both ends included.
    void setPortRange(quint16 low, quint16 high);

private:
    void handleCall(Call &call) override;
    void publish();

    Availability m_availability = Allowed;
    bool m_granted = false;
    QString m_portRange;
};

} // namespace sim
