/*
 * Hands the settings calls to a backend that the constructor creates and initializes, and works
 * out the defaults itself. defaultSetting() is static and touches neither the backend nor what is
 * stored, so a caller turns to it when fetch() yields null.
 */
#include "services/persistency/persistency.h"

#include "platform/io/log.h"
#include "services/dsi/private/persistency_dsi_p.h"
#include "services/systemsettings.h"

namespace {

QJsonObject namedValue(const char *name, const QJsonValue &value)
{
    return {{"name", name}, {"value", value}};
}

bool isOffboardByDefault(const char *signature)
{
    const SystemSettings::CountryRegionVariant region = SystemSettings::countryRegionVariant();
    // Only US defaults to offboard; every other region gives false.
    const bool isOffboard = region == SystemSettings::CountryRegionVariant::US;
    kivDebugIn(signature) << uint(region);
    kivDebugIn(signature) << (isOffboard ? "default offboard flag as TRUE."
                                         : "default offboard flag as FALSE.");
    return isOffboard;
}

QJsonObject clearedDeviceFlags()
{
    constexpr int DeviceCount = 4;
    QJsonObject flags;
    // Counts from 1, so the keys run from dev1 to dev4. Unlike the other defaults, this object has
    // no "name" and "value" members.
    for (int device = 1; device <= DeviceCount; ++device)
        flags.insert(QStringLiteral("dev%1").arg(device), false);
    return flags;
}

} // namespace

Persistency::Persistency(Persistency::Namespace ns)
    : d(std::make_unique<PersistencyDsiPrivate>())
{
    // Set before initialize(), which already runs the backend's code.
    d->q_ptr = this;
    d->initialize(ns);
}

Persistency::~Persistency() = default;

void Persistency::store(Persistency::Setting setting, const QJsonValue &value)
{
    d->store(setting, value);
}

QJsonValue Persistency::fetch(Persistency::Setting setting)
{
    return d->fetch(setting);
}

bool Persistency::isReady()
{
    return d->isReady();
}

QByteArray Persistency::fetchRaw(Persistency::Setting setting)
{
    return d->fetchRaw(setting);
}

int Persistency::drivingMode() const
{
    return d->drivingMode();
}

QJsonObject Persistency::defaultSetting(const Persistency::Setting &setting)
{
    switch (setting) {
    case Offboard:
        // Q_FUNC_INFO expands here, so the helper is given this function's signature instead of
        // its own.
        return namedValue("Offboard", isOffboardByDefault(Q_FUNC_INFO));
    case DeviceFlags:
        return clearedDeviceFlags();
    case LocationTracking:
        return namedValue("LocationTracking", true);
    case DialogMode:
        return namedValue("DialogMode", 0);
    }
    // The switch has no default label, so a number outside the enumeration, such as 4, ends up
    // here and gets an empty object.
    kivWarning() << "Not default value for setting" << setting;
    return {};
}
