#pragma once

#include "simulator/most/functionblock.h"

namespace sim {

/// Tells the chassis number, which is the short VIN. It starts with "AB12345".
class VehicleBlock : public FunctionBlock
{
public:
    explicit VehicleBlock(MostBus &bus);

    void setChassisNumber(const QByteArray &number);
};

} // namespace sim
