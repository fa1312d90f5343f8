#pragma once

#include "platform/records/networkpermission.h"
#include "simulator/network/backend.h"
#include "simulator/network/portrange.h"
#include "simulator/network/proxy.h"

namespace sim {

/// Everything beyond the vehicle's data connection, set up to work together: the granted ports,
/// the proxy with a password of its own, the backend, and the authority that vouches for it.
struct OnlineWorld
{
    enum Security { Tls, Plain };

    static constexpr char HostName[] = "speech.example.com";

    /// Installs the authority in the current FileTree, so create it before OffboardServices.
    explicit OnlineWorld(Security security = Tls);

    const PortRange ports;
    const CertificateAuthority authority;
    Backend backend;
    Proxy proxy;
    /// The way to the backend, with every service active. The paths are "/main", "/poi", "/msg".
    NetworkPermission permission;
};

} // namespace sim
