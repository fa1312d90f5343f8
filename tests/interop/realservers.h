#pragma once

#include "interop/server.h"
#include "simulator/network/onlineworld.h"

namespace test {

/// The way to the backend through servers that are none of ours, on free loopback ports: squid as
/// the vehicle's proxy, and nginx in front of the simulated online service. Both end with this
/// object.
struct RealServers
{
    /// Starts nginx and squid for the \a online world, whose own proxy then stands idle. False if
    /// either does not come to listen.
    bool startServers(const sim::OnlineWorld &online);
    /// Leads the \a permission through squid to nginx.
    void route(NetworkPermission &permission, sim::OnlineWorld::Security security) const;

    const sim::PortRange serverPorts;
    const quint16 nginxTlsPort = serverPorts.low();
    const quint16 nginxPlainPort = serverPorts.low() + 1;
    const quint16 squidTunnelPort = serverPorts.low() + 2;
    const quint16 squidPlainPort = serverPorts.low() + 3;
    /// What it finds under "files/" of its folder, it serves itself.
    Server nginx{"nginx"};
    Server squid{"squid"};

private:
    bool startNginx(const sim::OnlineWorld &online);
    bool startSquid(const sim::OnlineWorld &online);
};

} // namespace test
