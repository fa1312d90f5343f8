#include "simulator/most/telephoneblock.h"

namespace sim {

namespace {

enum FunctionId : quint16 { SignalQualityProperty = 0x423 };

} // namespace

TelephoneBlock::TelephoneBlock(MostBus &bus)
    : FunctionBlock(bus, {0x50, 1})
{
    setSignalStrength(FourBars);
}

void TelephoneBlock::setSignalStrength(StrengthCode code)
{
    constexpr quint16 BothValues = 0;
    constexpr quint8 ErrorRate = 0;
    setProperty(SignalQualityProperty, mostPayload(BothValues, quint8(code), ErrorRate));
}

} // namespace sim
