#pragma once

#include "platform/language/language.h"
#include "simulator/most/functionblock.h"

namespace sim {

/// Tells the language that the head unit is set to. It starts with British English.
class ManMachineBlock : public FunctionBlock
{
public:
    explicit ManMachineBlock(MostBus &bus);

    void setLanguage(Language language);
};

} // namespace sim
