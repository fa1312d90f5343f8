#include "support/onlinerig.h"

namespace test {

OnlineRig::OnlineRig(Security security, Start start)
    : OnlineWorld(security)
    , services(std::make_unique<Registered<OffboardServices>>())
{
    if (start == Online)
        goOnline();
}

OnlineRig::~OnlineRig()
{
    services.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void OnlineRig::goOnline()
{
    services->setTokenWithShortVin(ShortVin, HuVersion, BranchVersion);
    services->setTokenWithLongVin(LongVin, false, HuVersion, BranchVersion);
    services->setConnectionDetails(permission);
}

bool OnlineRig::leaksPassword(const LogCapture &log) const
{
    const QString credentials = permission.proxyUserName + ':' + permission.proxyPassword;
    return log.text().contains(permission.proxyPassword)
           || log.text().contains(credentials.toUtf8().toBase64());
}

} // namespace test
