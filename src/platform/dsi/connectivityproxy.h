#pragma once

#include "platform/dsi/dsiclient.h"

/// The client end of the connectivity component, which controls the access to the network.
class KIV_PLATFORM_EXPORT CDConnOrvACMPlusPlusDSIProxy : public CDSIClient
{
public:
    /// Has the connection of the application \a appCode diagnosed. Only a failure is answered.
    /// Returns the handle, or DSI::NoHandle when not connected.
    int requestReportConnectionProblem(unsigned char appCode);

protected:
    explicit CDConnOrvACMPlusPlusDSIProxy(const char *interfaceName);

    virtual void requestReportConnectionProblemFailed(DSI::ResultType) {}

private:
    void processResponse(CDSIIStream &stream) final;
};
