#include "services/most/vehiclecontroller.h"

#include "platform/io/log.h"
#include "services/systemsettings.h"

#include <cstdlib>

namespace {

constexpr MostBlock Block = {0x05, 0};

enum FunctionId : quint16 { ChassisNumber = 0xC75 };

constexpr int ShortVinSize = 7;
constexpr int LongVinSize = 17;

bool isMarkedInvalid(const QByteArray &vin, int size)
{
    return vin == QByteArray(size, '\xFF');
}

/// The generator is left unseeded, so that a vehicle can make up the same number at every start.
QByteArray fakedVin(int size)
{
    QByteArray vin;
    do {
        vin = "H";
        char digits[] = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'};
        constexpr int DigitCount = std::size(digits);
        while (vin.size() < size) {
            for (int k = 1; k < DigitCount; ++k)
                std::swap(digits[k], digits[std::rand() % (k + 1)]);
            vin.append(digits[std::rand() % DigitCount]);
        }
    } while (vin.count('0') == size - 1);
    return vin;
}

} // namespace

VehicleController::VehicleController()
    : AbstractMostController(Block.fblockId, Block.instanceId, false, 0, 0)
    , m_vin(SystemSettings::getVinFromCoding())
{
    addMostProperty(ChassisNumber, "chassisNumber");

    if (isMarkedInvalid(m_vin, LongVinSize)) {
        kivCritical() << "Long VIN is invalid! Generate faked long VIN.";
        m_longVin = m_vin = fakedVin(LongVinSize);
        m_longVinFaked = true;
    } else if (m_vin.isEmpty()) {
        kivDebug() << "Long VIN not available! Generate faked long VIN.";
        m_longVin = fakedVin(LongVinSize);
        m_longVinFaked = true;
    } else {
        kivDebug() << "Got long VIN:" << m_vin;
        m_longVin = m_vin;
    }
    if (!m_vin.isEmpty())
        emit vinAvailable(m_vin);                     // clazy:exclude=incorrect-emit
    emit longVinAvailable(m_longVin, m_longVinFaked); // clazy:exclude=incorrect-emit

    connect(this, SIGNAL(chassisNumberChanged(QByteArray)), SLOT(cacheVin(QByteArray)));
    connect(this, SIGNAL(connected(quint16)), SLOT(enableNotifications()));
}

void VehicleController::enableNotifications()
{
    setNotificationEnabled(ChassisNumber, true);
}

void VehicleController::cacheVin(const QByteArray &number)
{
    kivDebug() << "Got short VIN:" << number;
    const bool invalid = isMarkedInvalid(number, ShortVinSize);
    m_shortVin = invalid ? fakedVin(ShortVinSize) : number;

    if (m_vin.size() == LongVinSize) {
        kivDebug() << "Long VIN is used as default VIN, only set short VIN";
        if (invalid)
            kivCritical() << "Short VIN invalid! Generate faked short VIN:" << m_shortVin;
    } else {
        if (invalid)
            kivCritical() << "Short VIN is invalid! Generate faked short VIN:" << m_shortVin;
        m_vin = m_shortVin;
        emit vinAvailable(m_vin);
    }
    emit shortVinAvailable(m_shortVin);
}
