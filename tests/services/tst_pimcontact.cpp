/*
 * Checks how phone numbers are reduced and matched, and how a contact looks them up, compares and
 * prints itself. Preparing leaves the digits 1 to 9, and two prepared numbers are the same if one
 * ends with the other. An exhaustive test holds the direct match against these two steps.
 */
#include "services/pimcontact.h"
#include "support/kivtest.h"

using namespace test;

class TestPimContact : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Zeros go wherever they stand: "102-30" leaves 123.
    void preparingLeavesTheDigitsButZero()
    {
        QCOMPARE(PimPhoneNumber::preparePhoneNumber("+49 (0)89 102-30^#"), "4989123");
        QCOMPARE(PimPhoneNumber::preparePhoneNumber("voicemail 000"), "");
        QCOMPARE(PimPhoneNumber::preparePhoneNumber("١٢٣ 4٥6"), "46");
    }

    void findsTheTypeOfANumber_data()
    {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("wanted");
        QTest::addColumn<int>("type");
        const auto row = [](const char *name, const QStringList &stored, const QString &wanted,
                            int type) { QTest::newRow(name) << stored << wanted << type; };

        // 0049 89 123 becomes 4989123 and 089/123 becomes 89123, which is its end; either side may
        // be the longer one.
        row("national for international", {"0049 89 123"}, "089/123", 1);
        row("international for national", {"555", "089 123"}, "+4989123", 2);
        row("a trailing zero", {"1230"}, "123", 1);
        row("the first that matches", {"+49 89 1", "089 1"}, "1", 1);
        row("the same beginning", {"12345"}, "123", -1);
        row("another area", {"089 123"}, "030 123", -1);
        // Both sides come out empty, and an empty query takes the first entry.
        row("other digits than Latin ones", {"١٢٣", "123"}, "٢٣", 1);
        // An empty stored number must not match a query with digits, so the search goes on to the
        // second.
        row("other digits beside Latin ones", {"١٢٣", "1٢3"}, "13", 2);
        row("an empty query", {"123", "456"}, "", 1);
        row("an empty query and no numbers", {}, "", -1);
        row("entries without digits", {"voicemail", "000", "", "123"}, "123", 4);
        row("no digits on either side", {"000"}, "000", 1);
    }

    void findsTheTypeOfANumber()
    {
        QFETCH(QStringList, stored);
        QFETCH(QString, wanted);
        QFETCH(int, type);
        PimContact contact;
        // Types count from 1, so the expected type tells which entry was found.
        for (const QString &number : qAsConst(stored))
            contact.phoneNumbers.append({number, contact.phoneNumbers.size() + 1});

        QCOMPARE(contact.phoneType(wanted), type);
        QCOMPARE(contact.hasPhoneNumber(wanted), type != -1);
    }

    void matchingAgreesWithPreparingAndComparing()
    {
        QStringList numbers{QString()};
        // Shorter strings come first, so the walk stops at the first of length 4, with 1 + 4 + 16
        // + 64 + 256 = 341 strings.
        for (int i = 0; numbers.at(i).size() < 4; ++i) {
            for (const char character : {'0', '1', '2', '+'})
                numbers.append(numbers.at(i) + character);
        }

        for (const QString &stored : qAsConst(numbers)) {
            const QString own = PimPhoneNumber::preparePhoneNumber(stored);
            for (const QString &wanted : qAsConst(numbers)) {
                const QString other = PimPhoneNumber::preparePhoneNumber(wanted);
                // Comparing accepts an empty number beside "1", as the last check shows, but
                // matching refuses an empty stored one unless the query is empty too.
                const bool expected = PimPhoneNumber::comparePhoneNumbers(own, other)
                                      && (!own.isEmpty() || other.isEmpty());
                QVERIFY2(PimPhoneNumber{stored}.matches(wanted) == expected,
                         qPrintable(stored + " and " + wanted));
            }
        }
        QVERIFY(PimPhoneNumber::comparePhoneNumbers({}, "1"));
    }

    void printsAndComparesEveryField()
    {
        const PimContact plain(7, "Zoë", "Roth", {{"089 1", 2}, {"+1", 3}}, {"Ulm", "Bonn"});
        PimContact contact = plain;
        // The one field that differs, so the inequality depends on it.
        contact.bluetoothAddress = "AA:BB";

        QVERIFY(contact != plain);
        QCOMPARE(printed(contact),
                 R"(PimContact { id: 7, firstname: "Zoë", lastname: "Roth", )"
                 R"(cities: ("Ulm", "Bonn"), phonenumbers: ()"
                 R"(PimPhoneNumber { number: "089 1", type: 2 }, )"
                 R"(PimPhoneNumber { number: "+1", type: 3 }), bluetoothaddress: "AA:BB" } )");
    }
};

KIV_TEST_MAIN(TestPimContact)
#include "tst_pimcontact.moc"
