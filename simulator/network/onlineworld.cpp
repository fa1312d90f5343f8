#include "simulator/network/onlineworld.h"

#include <QRandomGenerator>

namespace sim {

OnlineWorld::OnlineWorld(Security security)
{
    NetworkPermission &p = permission;
    p.urlPath = "/main";
    p.poiPath = "/poi";
    p.msgPath = "/msg";
    p.proxyUserName = "vehicle";
    p.proxyPassword = "pw" + QString::number(QRandomGenerator::system()->generate64(), 36);
    p.proxyAddress = "127.0.0.1";
    p.proxyPort = proxy.port();
    p.outgoingPortLow = ports.low();
    p.outgoingPortHigh = ports.high();
    p.urlHost = p.poiHost = p.msgHost = HostName;
    p.urlPort = p.poiPort = p.msgPort = backend.port();
    p.urlHttps = p.poiHttps = p.msgHttps = security == Tls;
    p.provisioningActive = p.poiActive = p.msgActive = p.msgVersion = p.thirdPartyActive = true;

    proxy.requireCredentials(p.proxyUserName, p.proxyPassword);
    proxy.requireSourcePorts(ports.low(), ports.high());
    authority.install();
    if (security == Tls)
        backend.setIdentity(authority.issue(HostName));
}

} // namespace sim
