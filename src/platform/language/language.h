#pragma once

#include "platform/export.h"

#include <QByteArray>
#include <QMetaType>

/// The head unit's language ids. Every function here is thread-safe and takes any number.
enum class Language : int {
    Unset = 0,
    German = 1,
    BritishEnglish = 2,
    AmericanEnglish = 3,
    Spanish = 4,
    Italian = 5,
    French = 6,
    Dutch = 7,
    Russian = 8,
    Arabic = 9,
    Portuguese = 10,
    SimplifiedChinese = 11,
    Korean = 12,
    Japanese = 13,
    Turkish = 14,
    BrazilianPortuguese = 15,
    Cantonese = 25,
    TraditionalChinese = 26,
    JapaneseKatakana = 27,
    JapaneseRomaji = 28,
    None = 255,
};

/// The language of a two-letter code ("de") or a locale name ("de_DE"), else Language::None.
KIV_PLATFORM_EXPORT Language convertIsoToLanguageId(const QByteArray &code);
/// The first language with this ISO 639-3 code ("deu"), else Language::None.
KIV_PLATFORM_EXPORT Language convertIso3ToLanguageId(const QByteArray &code);

/// The two-letter code ("de"); empty for an unknown language. Japanese is kept in three scripts,
/// which two letters cannot tell apart, so these answer with their locale name.
KIV_PLATFORM_EXPORT QByteArray convertLanguageIdToIso(const Language &language);
/// The ISO 639-3 code ("deu"); empty for an unknown language.
KIV_PLATFORM_EXPORT QByteArray convertLanguageIdToIso3(const Language &language);
/// The locale name ("de_DE"); empty for an unknown language.
KIV_PLATFORM_EXPORT QByteArray convertLanguageIdToIsoName(const Language &language);
/// The ISO 639-3 code of a language that has an online voice; empty for any other.
KIV_PLATFORM_EXPORT QByteArray convertTtsLanguageIdToIso3(const Language &language);

/// Whether the online search for points of interest serves the language.
KIV_PLATFORM_EXPORT bool isZoqLanguage(Language language);
/// Whether the online recogniser understands natural speech in the language.
KIV_PLATFORM_EXPORT bool isNluLanguage(Language language);
/// Whether the speech output does not serve the language.
KIV_PLATFORM_EXPORT bool isInvalidPrompterLanguage(const Language &language);

/// Records the name, in UTF-8, under which the language is shown to the driver.
KIV_PLATFORM_EXPORT void updateLanguageIdToStringHash(const Language &language,
                                                      const QByteArray &name);
/// The name last recorded for the language, or an empty one.
KIV_PLATFORM_EXPORT QByteArray languageDisplayName(Language language);

KIV_PLATFORM_EXPORT QDebug operator<<(QDebug debug, Language language);

Q_DECLARE_METATYPE(Language)
