#include "simulator/most/vehicleblock.h"

namespace sim {

namespace {

enum FunctionId : quint16 { ChassisNumber = 0xC75 };

} // namespace

VehicleBlock::VehicleBlock(MostBus &bus)
    : FunctionBlock(bus, {0x05, 0})
{
    setChassisNumber("AB12345");
}

void VehicleBlock::setChassisNumber(const QByteArray &number)
{
    setProperty(ChassisNumber, number);
}

} // namespace sim
