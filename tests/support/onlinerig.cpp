/*
 * Sets registered services on top of the simulated world: goOnline() hands them both tokens and
 * then the permission, and the destructor takes them down before that world.
 */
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
    // Objects that were left to deleteLater() go here, without waiting for an event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void OnlineRig::goOnline()
{
    // The tests wait for what follows from the announcement; without it each wait would run out.
    const QSignalSpy announced(services.get(), &OffboardServices::newConnectionAvailable);
    services->setTokenWithShortVin(ShortVin, HuVersion, BranchVersion);
    services->setTokenWithLongVin(LongVin, false, HuVersion, BranchVersion);
    services->setConnectionDetails(permission);
    if (announced.isEmpty())
        qFatal("OffboardServices announced no connection when it was given the token and the "
               "network permission");
}

bool OnlineRig::leaksPassword(const LogCapture &log) const
{
    // Basic authentication sends user:password in Base64, where a search for the plain password
    // finds nothing.
    const QString credentials = permission.proxyUserName + ':' + permission.proxyPassword;
    return log.text().contains(permission.proxyPassword)
           || log.text().contains(credentials.toUtf8().toBase64());
}

} // namespace test
