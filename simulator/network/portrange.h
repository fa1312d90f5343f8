#pragma once

#include <QTcpServer>

namespace sim {

/// Sixteen local ports that no other PortRange holds, in any process, and that lie below those
/// which the system hands out by itself.
class PortRange
{
public:
    PortRange();

    quint16 low() const;
    quint16 high() const;
    /// One more port, outside the range: nobody listens on it unless the owner does.
    quint16 spare() const;

private:
    QTcpServer m_claim;
};

} // namespace sim
