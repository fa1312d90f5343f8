#pragma once

#include <QByteArray>

namespace sim {

/// Installs the coding library into the current FileTree, and sets what it answers. An item that
/// was never set is reported as a failure.
class VehicleCoding
{
public:
    enum Item {
        Brand,
        NavigationVariant,
        Sdars,
        Speech,
        Tts,
        NumberOfMicrophones,
        RadioCountry,
        CountryRegion,
    };

    VehicleCoding();

    void set(Item item, unsigned int value);
    void setLongVin(const QByteArray &vin);
};

} // namespace sim
