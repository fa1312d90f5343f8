#include "simulator/most/manmachineblock.h"

namespace sim {

namespace {

enum FunctionId : quint16 { CurrentLanguage = 0x200 };

} // namespace

ManMachineBlock::ManMachineBlock(MostBus &bus)
    : FunctionBlock(bus, {0x10, 1})
{
    setLanguage(Language::BritishEnglish);
}

void ManMachineBlock::setLanguage(Language language)
{
    setProperty(CurrentLanguage, mostPayload(quint8(language)));
}

} // namespace sim
