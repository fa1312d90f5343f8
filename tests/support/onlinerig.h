#pragma once

#include "services/network/httpbackendclient.h"
#include "services/network/offboardservices.h"
#include "simulator/network/onlineworld.h"
#include "support/kivtest.h"

namespace test {

/// A registered OffboardServices that is ready to reach a simulated backend through its proxy.
struct OnlineRig : sim::OnlineWorld
{
    enum Start { Online, Offline };

    static constexpr char ShortVin[] = "7654321";
    static constexpr char LongVin[] = "TESTVIN0007654321";
    static constexpr char HuVersion[] = "HU-1.2";
    static constexpr char BranchVersion[] = "branch-3";

    explicit OnlineRig(Security security = Tls, Start start = Online);
    ~OnlineRig();

    /// Hands the services the token and the permission, which an offline rig may change before.
    void goOnline();

    /// Whether the \a log holds the proxy's password, plain or encoded.
    bool leaksPassword(const LogCapture &log) const;

    /// Reset it to see what its users do without it.
    std::unique_ptr<Registered<OffboardServices>> services;
};

} // namespace test
