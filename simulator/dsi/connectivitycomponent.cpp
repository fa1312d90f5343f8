/*
 * Counts the requests with the id of a connection problem that arrive on its interface; it ignores
 * other messages and answers none.
 */
#include "simulator/dsi/connectivitycomponent.h"

namespace sim {

namespace {

enum RequestId : quint32 { ReportConnectionProblem = 0 };

} // namespace

ConnectivityComponent::ConnectivityComponent(DsiNetwork &network)
    : DsiComponent(network, "ACMPlusPlus")
{
}

void ConnectivityComponent::receive(const DsiMessage &message)
{
    if (message.type == DSI::REQUEST && message.id == ReportConnectionProblem)
        ++m_reportCount;
}

} // namespace sim
