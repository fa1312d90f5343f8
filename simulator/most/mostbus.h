#pragma once

#include "platform/most/mosttransport.h"

#include <QVector>

namespace sim {

class FunctionBlock;

/// The MOST ring. While it lives it is the transport of the MostServiceManager. It must outlive
/// its function blocks, and is used on the thread of the controllers.
class MostBus : public MostTransport
{
    Q_DISABLE_COPY(MostBus)

public:
    MostBus();
    ~MostBus() override;

private:
    friend class FunctionBlock;

    void send(const MostMessage &message) override;

    QVector<FunctionBlock *> m_blocks;
};

} // namespace sim
