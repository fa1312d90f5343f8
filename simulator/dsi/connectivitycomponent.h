#pragma once

#include "simulator/dsi/dsicomponent.h"

namespace sim {

/// The component that controls the access to the network. It counts the problems reported to it.
class ConnectivityComponent : public DsiComponent
{
public:
    explicit ConnectivityComponent(DsiNetwork &network);

    int reportCount() const { return m_reportCount; }

private:
    void receive(const DsiMessage &message) override;

    int m_reportCount = 0;
};

} // namespace sim
