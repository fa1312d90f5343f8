#pragma once

#include "platform/dsi/connectivityproxy.h"
#include "services/export.h"

#include <QObject>

/// Reports the connection problems of online speech to the connectivity component. The host adds
/// it to the DsiServiceManager, and registers it for the NetworkPermissionsTracker to find.
class KIV_SERVICES_EXPORT DsiConnectivityClient : public QObject,
                                                  public CDConnOrvACMPlusPlusDSIProxy
{
    Q_OBJECT

public:
    DsiConnectivityClient();
    ~DsiConnectivityClient() override;

    /// No answer follows. The report is lost while the component is away.
    void reportHybridSpeechConnectionProblem();

Q_SIGNALS:
    // Both are emitted on the thread of the DSI framework.
    void connected();
    void disconnected();

private:
    void requestReportConnectionProblemFailed(DSI::ResultType error) override;
    void componentConnected() override;
    void componentDisconnected() override;
};
