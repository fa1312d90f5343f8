#pragma once

#include "platform/dsi/dsitransport.h"

#include <QObject>
#include <QVector>

namespace sim {

class DsiComponent;

/// The way to the head unit's other components. While it lives it is the transport of the
/// DsiServiceManager. It must outlive its components, which it calls from its event loop.
class DsiNetwork : public QObject, public DsiTransport
{
public:
    DsiNetwork();
    ~DsiNetwork() override;

private:
    friend class DsiComponent;

    void send(const DsiMessage &message) override;

    QVector<DsiComponent *> m_components;
};

} // namespace sim
