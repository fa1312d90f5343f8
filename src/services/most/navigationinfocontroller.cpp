#include "services/most/navigationinfocontroller.h"

#include "platform/io/log.h"
#include "services/most/streamables/recordstreams_p.h"

namespace {

constexpr MostBlock Block = {0xCD, 1};

enum FunctionId : quint16 { PositionProperty = 0x202, CurrentPositionData = 0x20F };

} // namespace

NavigationInfoController::NavigationInfoController()
    : AbstractMostController(Block.fblockId, Block.instanceId, false, 0, 0)
{
    kivDebug();
    kiv::registerMostType<Position>("Position");
    kiv::registerMostType<PositionData>("PositionData");
    addMostProperty(PositionProperty, "position");
    addMostProperty(CurrentPositionData, "currentPositionData");

    connect(this, SIGNAL(connected(quint16)), SLOT(enableNotifications()));
    connect(this, SIGNAL(currentPositionDataChanged(PositionData)),
                         SLOT(updateCurrentPositionData(PositionData)));
}

void NavigationInfoController::enableNotifications()
{
    setNotificationEnabled(PositionProperty, true);
    setNotificationEnabled(CurrentPositionData, true);
}

void NavigationInfoController::updateCurrentPositionData(const PositionData &data)
{
    if (data.City != m_currentPositionData.City)
        emit currentCityChanged(data.City);
    if (data.Country != m_currentPositionData.Country)
        emit currentCountryChanged(data.Country);
    m_currentPositionData = data;
}
