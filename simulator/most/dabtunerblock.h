#pragma once

#include "simulator/most/functionblock.h"

namespace sim {

/// The DAB tuner. It receives one ensemble, which starts with a few services.
class DabTunerBlock : public FunctionBlock
{
public:
    struct Service
    {
        QString name;
        quint32 serviceId;
        quint8 programType; ///< As RDS numbers it.
    };

    explicit DabTunerBlock(MostBus &bus);

    void setServices(const QVector<Service> &services);
};

} // namespace sim
