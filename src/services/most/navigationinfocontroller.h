#pragma once

#include "platform/most/abstractmostcontroller.h"
#include "services/export.h"
#include "services/most/streamables/positionrecords.h"

/// Reports where the vehicle is, and when it enters another city or country.
class KIV_SERVICES_EXPORT NavigationInfoController : public AbstractMostController
{
    Q_OBJECT

public:
    NavigationInfoController();

public Q_SLOTS:
    void enableNotifications();
    void updateCurrentPositionData(const PositionData &data);

Q_SIGNALS:
    // If both change, the city comes first.
    void currentCityChanged(const QString &city);
    void currentCountryChanged(const QString &country);

    // From the bus: each signature is the layout of a payload.

    void positionChanged(const Position &position);
    void currentPositionDataChanged(const PositionData &data);

private:
    PositionData m_currentPositionData;
};
