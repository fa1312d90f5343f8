/*
 * Tests the conversions between language ids and ISO codes: ids that must stay fixed, round trips
 * over a range of ids, and input that names no language.
 */
#include "platform/language/language.h"
#include "support/kivtest.h"

class TestLanguage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void keepsTheIdsThatPeersKnow()
    {
        const QMap<int, QByteArray> locales = {
            {1, "de_DE"},  {2, "en_GB"},  {3, "en_US"},  {11, "zh_CN"},
            {13, "ja_JP"}, {25, "zh_HK"}, {26, "zh_TW"},
        };
        for (auto entry = locales.begin(); entry != locales.end(); ++entry)
            QCOMPARE(convertLanguageIdToIsoName(Language(entry.key())), entry.value());
    }

    void everyCodeLeadsBackToALanguageThatHasIt()
    {
        for (int id = 0; id < 256; ++id) {
            const auto language = Language(id);
            const QByteArray iso = convertLanguageIdToIso(language);
            const QByteArray iso3 = convertLanguageIdToIso3(language);
            const QByteArray locale = convertLanguageIdToIsoName(language);

            // Languages may share a code, so the codes are compared here and not the ids. A
            // locale, in contrast, has to lead back to the very id, or to None if it is empty.
            QCOMPARE(convertLanguageIdToIso(convertIsoToLanguageId(iso)), iso);
            QCOMPARE(convertLanguageIdToIso3(convertIso3ToLanguageId(iso3)), iso3);
            QCOMPARE(convertIsoToLanguageId(locale), locale.isEmpty() ? Language::None : language);
        }
        QCOMPARE(convertIsoToLanguageId("ja"), Language::Japanese);
    }

    void unknownLanguagesServeNothing()
    {
        // The casts add a negative and a large number that stand for no language, which the
        // lookups by id have to cope with.
        for (const auto language : {Language::Unset, Language::None, Language(-1), Language(999)}) {
            QVERIFY(!isNluLanguage(language) && !isZoqLanguage(language));
            QVERIFY(isInvalidPrompterLanguage(language));
            QVERIFY(convertTtsLanguageIdToIso3(language).isEmpty());
        }
        // Case matters: "DEU" is as unknown as "xx".
        for (const char *code : {"", "x", "xx", "DEU"}) {
            QCOMPARE(convertIsoToLanguageId(code), Language::None);
            QCOMPARE(convertIso3ToLanguageId(code), Language::None);
        }
    }
};

KIV_TEST_MAIN(TestLanguage)
#include "tst_language.moc"
