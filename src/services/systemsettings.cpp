#include "services/systemsettings.h"

#include "platform/io/fileroot.h"
#include "platform/io/log.h"
#include "platform/io/regularfile.h"
#include "services/nametable.h"

#include <QBuffer>
#include <QFile>

#include <dlfcn.h>
#include <memory>
#include <optional>

namespace {

constexpr char CodingLibraryPath[] = "/opt/speech/lib/libKivCoding.so";
constexpr char VersionFilePath[] = "/opt/sys/etc/zib_version.txt";
constexpr int LongVinSize = 17;
constexpr int LastBranchWithoutInterface = 1606;

constexpr int CodingFlagCount = 8;

using NameTable = std::unordered_map<int, const char *>;

const char *flagName(int flag)
{
    static const NameTable names = {
        {0, "Brand"}, {1, "NavigationVariant"},   {2, "Sdars"},        {3, "Speech"},
        {4, "Tts"},   {5, "NumberOfMicrophones"}, {6, "RadioCountry"}, {7, "CountryRegion"},
    };
    return kiv::value(names, flag, "Unknown");
}

/// What each coding flag gave, or the default that stood in for it.
std::optional<unsigned int> codingCache[CodingFlagCount];

/// One function of the coding library, which stays loaded as long as this object lives.
template<typename Signature>
class CodingFunction
{
public:
    explicit CodingFunction(const char *name)
        : m_library(dlopen(QFile::encodeName(kiv::rootedPath(CodingLibraryPath)), RTLD_LAZY),
                    dlclose)
    {
        if (m_library)
            call = reinterpret_cast<Signature *>(dlsym(m_library.get(), name));
        if (!m_library)
            error = QByteArray("Cannot open library: ").append(dlerror());
        else if (!call)
            error = QByteArray("Cannot load symbol '").append(name).append("': ").append(dlerror());
    }

    Signature *call = nullptr;
    QByteArray error; ///< Why there is nothing to call.

private:
    std::unique_ptr<void, int (*)(void *)> m_library;
};

} // namespace

enum class SystemSettings::CodingFlag : int {
    Brand,
    NavigationVariant,
    Sdars,
    Speech,
    Tts,
    NumberOfMicrophones,
    RadioCountry,
    CountryRegion,
};

bool SystemSettings::getCoding(CodingFlag flag, unsigned int &value)
{
    const CodingFunction<int(int, unsigned int *)> function("get_coding");
    if (!function.call) {
        kivDebug() << function.error.constData();
        return false;
    }
    return function.call(int(flag), &value) != 0;
}

// The cache lies outside: a static variable in a member template would keep the library from
// being unloaded.
template<typename T>
T SystemSettings::getValueFromCoding(CodingFlag flag, T defaultValue)
{
    static_assert(int(CodingFlag::CountryRegion) + 1 == CodingFlagCount);
    std::optional<unsigned int> &cached = codingCache[int(flag)];
    if (cached)
        return T(*cached);

    T result = defaultValue;
    if (unsigned int value = 0; getCoding(flag, value)) {
        result = T(value);
        kivDebug() << "Successfully requested coding value:" << QString(flagName(int(flag))) << "="
                   << result;
    } else {
        kivWarning() << "Failed to request coding value:" << QString(flagName(int(flag)))
                     << "falling back to default value" << result;
    }
    cached = static_cast<unsigned int>(result);
    return result;
}

SystemSettings::Brand SystemSettings::brand()
{
    return getValueFromCoding(CodingFlag::Brand, Brand::Invalid);
}

SystemSettings::NavigationVariant SystemSettings::navigationVariant()
{
    return getValueFromCoding(CodingFlag::NavigationVariant, NavigationVariant::Invalid);
}

SystemSettings::RadioCountry SystemSettings::radioCountry()
{
    return getValueFromCoding(CodingFlag::RadioCountry, RadioCountry::Invalid);
}

SystemSettings::CountryRegionVariant SystemSettings::countryRegionVariant()
{
    return getValueFromCoding(CodingFlag::CountryRegion, CountryRegionVariant::Invalid);
}

unsigned int SystemSettings::numberOfMicrophones()
{
    return getValueFromCoding(CodingFlag::NumberOfMicrophones, 0U);
}

bool SystemSettings::hasSdars()
{
    return radioCountry() == RadioCountry::US && getValueFromCoding(CodingFlag::Sdars, false);
}

bool SystemSettings::hasSpeech()
{
    return getValueFromCoding(CodingFlag::Speech, false);
}

bool SystemSettings::hasTts()
{
    return getValueFromCoding(CodingFlag::Tts, false);
}

bool SystemSettings::isKoreaNavigation()
{
    return navigationVariant() == NavigationVariant::Korea;
}

bool SystemSettings::isJapanKoreaNavigation()
{
    return navigationVariant() == NavigationVariant::Japan || isKoreaNavigation();
}

bool SystemSettings::isChineseNavigation()
{
    const NavigationVariant variant = navigationVariant();
    return variant == NavigationVariant::China || variant == NavigationVariant::HongKong
           || variant == NavigationVariant::Taiwan;
}

bool SystemSettings::isAsiaNavigation()
{
    return isChineseNavigation() || isJapanKoreaNavigation();
}

QByteArray SystemSettings::getVinFromCoding()
{
    const CodingFunction<int(char *)> function("get_long_vin");
    if (!function.call) {
        kivWarning() << function.error.constData();
        return {};
    }

    QByteArray vin(LongVinSize, '\0');
    if (function.call(vin.data()) == 0) {
        kivWarning() << "Could not get long VIN from coding!";
        return {};
    }
    kivDebug() << "Long VIN is" << vin;
    return vin;
}

QByteArray SystemSettings::headUnitVersion()
{
    static QByteArray version;
    if (!version.isEmpty())
        return version;

    if (const auto content = kiv::readRegularFile(kiv::rootedPath(VersionFilePath))) {
        QBuffer file;
        file.setData(*content);
        file.open(QIODevice::ReadOnly | QIODevice::Text);
        version = file.readLine().trimmed();
    } else {
        kivWarning() << "HeadUnit verson info not found";
        version = "Unknown";
    }
    return version;
}

bool SystemSettings::isValidBranchVersion(const QString &version)
{
    const QStringList parts = version.split('-');
    if (parts.size() < 2)
        return false;

    kivDebug() << parts[0] << "-" << parts[1];
    bool isNumber = false;
    const int branch = parts[1].toInt(&isNumber);
    if (!isNumber)
        kivWarning() << "invalid format" << version;
    return isNumber && branch > LastBranchWithoutInterface;
}

QByteArray SystemSettings::branchVersion(const QString &version)
{
    return isValidBranchVersion(version) ? "ombrel-if-1607" : QByteArray();
}

const char *SystemSettings::brandToString(Brand brand)
{
    static const NameTable names = {{0, "Orv"}, {1, "Orvi"}, {2, "Velk"}, {3, "Quor"}};
    return kiv::value(names, int(brand), "Orv");
}

QDebug &operator<<(QDebug &debug, SystemSettings::Brand brand)
{
    return debug.nospace() << SystemSettings::brandToString(brand);
}

QDebug &operator<<(QDebug &debug, SystemSettings::NavigationVariant variant)
{
    static const NameTable names = {
        {0, "NoNavigation"},
        {1, "ECE"},
        {2, "US"},
        {3, "Japan"},
        {4, "China"},
        {5, "Korea"},
        {6, "HongKong"},
        {7, "Taiwan"},
        {9, "NavigationPreparation"},
        {10, "TvWithoutNavigation"},
    };
    return debug.nospace() << kiv::value(names, int(variant), "InvalidVariant");
}

QDebug &operator<<(QDebug &debug, SystemSettings::RadioCountry country)
{
    static const NameTable names = {{0, "ECE"}, {1, "US"}, {2, "Japan"}, {3, "Australia"}};
    return debug.nospace() << kiv::value(names, int(country), "InvalidRadioCountry");
}

QDebug &operator<<(QDebug &debug, SystemSettings::CountryRegionVariant variant)
{
    static const NameTable names = {
        {2, "Germany"},  {5, "Japan"},  {6, "China"}, {7, "Korea"},
        {8, "HongKong"}, {9, "Taiwan"}, {10, "ECE"},  {11, "US"},
    };
    return debug.nospace() << kiv::value(names, int(variant), "InvalidVariant");
}
