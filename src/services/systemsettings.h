#pragma once

#include "services/export.h"

#include <QByteArray>
#include <QString>

class QDebug;

/// How the vehicle was built, as its coding and the head unit's version file tell.
///
/// Each coding value is asked for once and then kept, also the default that stands in when the
/// coding gives none. Call from one thread at a time.
class KIV_SERVICES_EXPORT SystemSettings
{
public:
    enum class Brand : uint { Orv = 0, Orvi = 1, Velk = 2, Quor = 3, Invalid = 4 };

    enum class NavigationVariant : uint {
        NoNavigation = 0,
        ECE = 1,
        US = 2,
        Japan = 3,
        China = 4,
        Korea = 5,
        HongKong = 6,
        Taiwan = 7,
        NavigationPreparation = 9,
        TvWithoutNavigation = 10,
        Invalid = 11,
    };

    enum class RadioCountry : uint { ECE = 0, US = 1, Japan = 2, Australia = 3, Invalid = 255 };

    enum class CountryRegionVariant : uint {
        Germany = 2,
        Japan = 5,
        China = 6,
        Korea = 7,
        HongKong = 8,
        Taiwan = 9,
        ECE = 10,
        US = 11,
        Invalid = 12,
    };

    SystemSettings() = delete;

    // Without a coding these answer Invalid, 0 or false.
    static Brand brand();
    static NavigationVariant navigationVariant();
    static RadioCountry radioCountry();
    static CountryRegionVariant countryRegionVariant();
    static unsigned int numberOfMicrophones();
    /// Satellite radio counts only where the radio country is the US.
    static bool hasSdars();
    static bool hasSpeech();
    static bool hasTts();

    static bool isKoreaNavigation();
    static bool isJapanKoreaNavigation();
    static bool isChineseNavigation();
    static bool isAsiaNavigation();

    /// The 17 bytes of the long VIN, read anew each time; empty if the coding has none.
    static QByteArray getVinFromCoding();

    /// The head unit's software version, or "Unknown".
    static QByteArray headUnitVersion();

    /// Whether the second of the parts that "-" separates is a number above 1606.
    static bool isValidBranchVersion(const QString &version);
    /// The backend interface that \a version speaks; empty if the version is not valid.
    static QByteArray branchVersion(const QString &version);

    /// The name of \a brand, or "Orv" if it has none.
    static const char *brandToString(Brand brand);

private:
    enum class CodingFlag : int;

    static bool getCoding(CodingFlag flag, unsigned int &value);
    template<typename T>
    static T getValueFromCoding(CodingFlag flag, T defaultValue);
};

// These print the value's name, and leave the stream in no-space mode.
KIV_SERVICES_EXPORT QDebug &operator<<(QDebug &debug, SystemSettings::Brand brand);
KIV_SERVICES_EXPORT QDebug &operator<<(QDebug &debug, SystemSettings::NavigationVariant variant);
KIV_SERVICES_EXPORT QDebug &operator<<(QDebug &debug, SystemSettings::RadioCountry country);
KIV_SERVICES_EXPORT QDebug &operator<<(QDebug &debug, SystemSettings::CountryRegionVariant variant);
