/*
 * Forwards problem reports to the connectivity component through the DSI proxy, and turns the
 * proxy's connection callbacks into Qt signals.
 */
#include "services/dsi/dsiconnectivityclient.h"

#include "platform/io/log.h"
#include "platform/records/appcode.h"
#include "services/dsi/private/dsimembership_p.h"

DsiConnectivityClient::DsiConnectivityClient()
    : CDConnOrvACMPlusPlusDSIProxy("ACMPlusPlus")
{
}

DsiConnectivityClient::~DsiConnectivityClient()
{
    // Comes first in the destruction, while the overrides of this class can still be called.
    kiv::leaveDsi(this);
}

void DsiConnectivityClient::reportHybridSpeechConnectionProblem()
{
    const int result = requestReportConnectionProblem(AppCode::HYBRID_SPEECH_APPCODE);
    kivDebug() << "result ==" << result;
}

void DsiConnectivityClient::requestReportConnectionProblemFailed(DSI::ResultType error)
{
    // A failed report is only logged; it is not repeated.
    kivDebug() << "error =" << quint32(error);
}

void DsiConnectivityClient::componentConnected()
{
    kivDebug();
    emit connected();
}

void DsiConnectivityClient::componentDisconnected()
{
    kivDebug();
    emit disconnected();
}
