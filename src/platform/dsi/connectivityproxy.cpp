#include "platform/dsi/connectivityproxy.h"

namespace {

enum RequestId : quint32 { ReportConnectionProblem = 0 };

} // namespace

CDConnOrvACMPlusPlusDSIProxy::CDConnOrvACMPlusPlusDSIProxy(const char *interfaceName)
    : CDSIClient(interfaceName, "AccessControl", 1, 0)
{
}

int CDConnOrvACMPlusPlusDSIProxy::requestReportConnectionProblem(unsigned char appCode)
{
    return sendRequest(DSI::REQUEST, ReportConnectionProblem, appCode);
}

void CDConnOrvACMPlusPlusDSIProxy::processResponse(CDSIIStream &stream)
{
    if (stream.id() == ReportConnectionProblem && stream.result() != DSI::RESULT_OK)
        requestReportConnectionProblemFailed(stream.result());
}
