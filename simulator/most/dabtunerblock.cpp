#include "simulator/most/dabtunerblock.h"

namespace sim {

namespace {

enum FunctionId : quint16 { ServicesList = 0xC0A };

QByteArray recordOf(quint16 index, const DabTunerBlock::Service &service)
{
    constexpr quint8 NotSelected = 0;
    constexpr quint16 EnsembleId = 0x10BC;
    constexpr quint8 CountryCode = 0xE0;
    constexpr int ShortNameSize = 8;
    constexpr quint16 NoProperties = 0;
    constexpr quint16 ComponentId = 0;
    constexpr quint32 Kilohertz = 178352;
    return mostPayload(index, NotSelected, QString("Coast"), QString("Coast Ensemble"), EnsembleId,
                       CountryCode, service.name.left(ShortNameSize), service.name,
                       service.serviceId, NoProperties, service.programType, ComponentId,
                       Kilohertz);
}

} // namespace

DabTunerBlock::DabTunerBlock(MostBus &bus)
    : FunctionBlock(bus, {0x43, 2})
{
    enum ProgramType : quint8 { Rock = 11, Classical = 14, Jazz = 24 };
    setServices({{"Granite Extra", 0xD311, Rock},
                 {"Concert Hall", 0xD312, Classical},
                 {"Late Set", 0xD313, Jazz}});
}

void DabTunerBlock::setServices(const QVector<Service> &services)
{
    constexpr quint16 WholeList = 0;
    constexpr quint8 Offset = 0;
    constexpr quint16 EndIndex = 0xFFFF;

    QByteArray payload = mostPayload(WholeList, Offset);
    quint16 index = 0;
    for (const Service &service : services)
        payload += recordOf(++index, service);
    setProperty(ServicesList, payload + recordOf(EndIndex, {}));
}

} // namespace sim
