#pragma once

#include "simulator/most/functionblock.h"

namespace sim {

/// The AM/FM tuner. It starts with a few stations on FM and one on MW.
class AmFmTunerBlock : public FunctionBlock
{
public:
    /// Each band is a property of its own.
    enum Band : quint16 { Fm = 0xC02, Mw = 0xC08, Sw = 0xC0A };

    struct Station
    {
        QString name;
        quint32 kilohertz;
        quint16 programId;
        quint8 programType; ///< As RDS numbers it.
    };

    explicit AmFmTunerBlock(MostBus &bus);

    void setStations(Band band, const QVector<Station> &stations);
};

} // namespace sim
