#include "platform/language/language.h"

#include <QDebug>
#include <QMap>
#include <QMutex>

namespace {

enum Service { Prompter = 0x1, OnlineVoice = 0x2, Zoq = 0x4, Nlu = 0x8, AllServices = 0xF };

struct Entry
{
    Language id;
    const char *iso;
    const char *iso3;
    const char *locale;
    int services;
};

// Where languages share a code, the first row is the one that the code stands for.
constexpr Entry Languages[] = {
    {Language::German, "de", "deu", "de_DE", AllServices},
    {Language::BritishEnglish, "en", "eng", "en_GB", AllServices},
    {Language::AmericanEnglish, "en", "eng", "en_US", AllServices},
    {Language::Spanish, "es", "spa", "es_ES", AllServices},
    {Language::Italian, "it", "ita", "it_IT", AllServices},
    {Language::French, "fr", "fra", "fr_FR", AllServices},
    {Language::Dutch, "nl", "nld", "nl_NL", Prompter | OnlineVoice | Zoq},
    {Language::Russian, "ru", "rus", "ru_RU", Prompter | OnlineVoice | Zoq},
    {Language::Arabic, "ar", "ara", "ar_AR", Prompter},
    {Language::Portuguese, "pt", "por", "pt_PT", Prompter | OnlineVoice},
    {Language::SimplifiedChinese, "zh", "cmn", "zh_CN", AllServices},
    {Language::Korean, "ko", "kor", "ko_KR", Prompter | OnlineVoice},
    {Language::Japanese, "ja_JP", "jpn", "ja_JP", AllServices},
    {Language::Turkish, "tr", "tur", "tr_TR", Prompter | OnlineVoice},
    {Language::BrazilianPortuguese, "pt", "por", "pt_BR", Prompter | OnlineVoice},
    {Language::Cantonese, "zh", "yue", "zh_HK", Prompter | OnlineVoice},
    {Language::TraditionalChinese, "zh", "cmn", "zh_TW", Prompter | OnlineVoice},
    {Language::JapaneseKatakana, "kt_JP", "jpn", "kt_JP", 0},
    {Language::JapaneseRomaji, "rj_JP", "jpn", "rj_JP", 0},
};
constexpr Entry Unknown = {Language::None, "", "", "", 0};

template<typename Predicate>
const Entry &firstEntry(Predicate matches)
{
    const Entry *found = std::find_if(std::begin(Languages), std::end(Languages), matches);
    return found == std::end(Languages) ? Unknown : *found;
}

const Entry &entryOf(Language language)
{
    return firstEntry([language](const Entry &entry) { return entry.id == language; });
}

using NameMap = QMap<Language, QByteArray>;
QBasicMutex displayNamesMutex;
Q_GLOBAL_STATIC(NameMap, displayNames)

} // namespace

Language convertIsoToLanguageId(const QByteArray &code)
{
    const auto matches = [&code](const Entry &entry) {
        return code == entry.locale || code == QByteArray(entry.locale, 2);
    };
    return firstEntry(matches).id;
}

Language convertIso3ToLanguageId(const QByteArray &code)
{
    return firstEntry([&code](const Entry &entry) { return code == entry.iso3; }).id;
}

QByteArray convertLanguageIdToIso(const Language &language)
{
    return entryOf(language).iso;
}

QByteArray convertLanguageIdToIso3(const Language &language)
{
    return entryOf(language).iso3;
}

QByteArray convertLanguageIdToIsoName(const Language &language)
{
    return entryOf(language).locale;
}

QByteArray convertTtsLanguageIdToIso3(const Language &language)
{
    const Entry &entry = entryOf(language);
    return entry.services & OnlineVoice ? entry.iso3 : "";
}

bool isZoqLanguage(Language language)
{
    return entryOf(language).services & Zoq;
}

bool isNluLanguage(Language language)
{
    return entryOf(language).services & Nlu;
}

bool isInvalidPrompterLanguage(const Language &language)
{
    return !(entryOf(language).services & Prompter);
}

void updateLanguageIdToStringHash(const Language &language, const QByteArray &name)
{
    const QMutexLocker locker(&displayNamesMutex);
    if (displayNames())
        displayNames->insert(language, name);
}

QByteArray languageDisplayName(Language language)
{
    const QMutexLocker locker(&displayNamesMutex);
    return displayNames.exists() ? displayNames->value(language) : QByteArray();
}

QDebug operator<<(QDebug debug, Language language)
{
    const QDebugStateSaver saver(debug);
    debug.nospace() << "Language(" << int(language);
    if (const Entry &entry = entryOf(language); entry.id != Language::None)
        debug << ", " << entry.locale;
    return debug << ')';
}
