#pragma once

#include "simulator/most/functionblock.h"

namespace sim {

/// The satellite radio. It starts with a few channels, all of them subscribed to.
class SatRadioBlock : public FunctionBlock
{
public:
    struct Channel
    {
        quint16 number;
        QString name;
        QString category;
    };

    explicit SatRadioBlock(MostBus &bus);

    /// Reports \a channels, and the categories that they name.
    void setChannels(const QVector<Channel> &channels);
};

} // namespace sim
