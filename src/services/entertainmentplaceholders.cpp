/*
 * Answers which id and which words stand in for a title, artist, album or genre without a name.
 * Both tables are indexed directly by the tag, so their columns must follow the enum order Title,
 * Artist, Album, Genre, and hasPlaceholder() has to pass before either is read. The text look-up
 * turns the language into a key and scans the locale rows for it; nothing here keeps state.
 */
#include "services/entertainmentservice.h"

namespace {

/// Titles, artists, albums and genres have placeholders; the tables hold them in this order.
constexpr int PlaceholderCount = EntertainmentService::Genre + 1;

// The values do not ascend with the tag: Title has 99999996, but Artist has 99999998 and Genre
// 99999997.
constexpr const char *Ids[PlaceholderCount] = {"99999996", "99999998", "99999999", "99999997"};

// A new row needs all four texts: one left out would be a null pointer and come out as an empty
// string.
constexpr struct
{
    const char *locale;
    const char *texts[PlaceholderCount];
} Locales[] = {
    {"ar_AR", {"ملف صوتي غير معروف", "فنان غير معروف", "ألبوم غير معروف", "نوع غير معروف"}},
    {"de_DE",
     {"Unbekannter Titel", "Unbekannter Interpret", "Unbekanntes Album", "Unbekanntes Genre"}},
    {"en_GB", {"Unknown track", "Unknown artist", "Unknown album", "Unknown genre"}},
    {"en_US", {"Unknown title", "Unknown artist", "Unknown album", "Unknown genre"}},
    {"es_ES",
     {"Título desconocido", "Artista desconocido", "Álbum desconocido", "Género desconocido"}},
    {"fr_FR", {"Titre inconnu", "Interprète inconnu", "Album inconnu", "Genre inconnu"}},
    {"it_IT",
     {"Brano sconosciuto", "Interprete sconosciuto", "Album sconosciuto", "Genere sconosciuto"}},
    {"ja_JP", {"不明なトラック", "不明なアーティスト", "不明なアルバム", "不明なジャンル"}},
    {"ko_KR", {"알 수 없는 트랙", "알 수 없는 아티스트", "알 수 없는 앨범", "알 수 없는 장르"}},
    {"kt_JP",
     {"フメイナトラック", "フメイナアーティスト", "フメイタナアルバム", "フメイナジャンル"}},
    {"nl_NL", {"Titel onbekend", "Onbekende artiest", "Onbekend album", "Onbekend genre"}},
    {"pt_BR",
     {"Título desconhecido", "Intérprete desconhecido", "Álbum desconhecido",
      "Gênero desconhecido"}},
    {"pt_PT",
     {"Faixa desconhecida", "Intérprete desconhecido", "Álbum desconh.", "Género desconhecido"}},
    {"rj_JP", {"Fumeina Trakku", "Fumeina A-telisuto", "Fumeina Arubum", "Fumeina Janru"}},
    {"ru_RU",
     {"Неизвестный трек", "Неизвестный исполнитель", "Неизвестн. альбом", "Неизвестный жанр"}},
    {"tr_TR", {"Bilinmeyen parça", "Bilinmeyen sanatçı", "Bilinmeyen albüm", "Bilinmeyen tür"}},
    {"zh_CN", {"未知曲目", "未知表演者", "未知专辑", "未知流派"}},
    {"zh_TW", {"未知的曲目", "未知的演出者", "未知專輯", "未知的類型"}},
};

// Composer is 4 and PlaceholderCount is 3 + 1 = 4, so composers fail the test, as does a negative
// number cast to Tag.
bool hasPlaceholder(EntertainmentService::Tag tag)
{
    return tag >= 0 && tag < PlaceholderCount;
}

} // namespace

QString EntertainmentService::unknownId(Tag tag)
{
    return QString::fromLatin1(hasPlaceholder(tag) ? Ids[tag] : "0");
}

QString EntertainmentService::unknownText(Tag tag, Language language, bool byLocaleName)
{
    if (!hasPlaceholder(tag))
        return {};

    const QByteArray key = language == Language::Japanese && !byLocaleName
                               ? convertLanguageIdToIso(language)
                               : convertLanguageIdToIsoName(language);
    // The comparison is exact: a key spelt differently from the table finds no row and ends in the
    // empty result.
    for (const auto &[locale, texts] : Locales) {
        if (key == locale)
            return QString::fromUtf8(texts[tag]);
    }
    return {};
}
