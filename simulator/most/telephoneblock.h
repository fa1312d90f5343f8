#pragma once

#include "simulator/most/functionblock.h"

namespace sim {

/// The phone module. It starts with a good signal.
class TelephoneBlock : public FunctionBlock
{
public:
    enum StrengthCode : quint8 { FourBars = 30, NoNetwork = 0xFF };

    explicit TelephoneBlock(MostBus &bus);

    void setSignalStrength(StrengthCode code);
};

} // namespace sim
