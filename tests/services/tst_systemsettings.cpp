/*
 * Checks what SystemSettings reads from the simulated coding and from the version file, which
 * defaults it falls back to and what it logs. Coded values and the head unit's version are kept
 * for the life of the process, so the tests that read them start with KIV_IN_OWN_PROCESS(), and
 * one row's values cannot reach the next. The VIN is read anew on each call and the branch version
 * is worked out from its argument, so the tests for these two do without it.
 */
#include "platform/io/fileroot.h"
#include "services/systemsettings.h"
#include "simulator/coding/vehiclecoding.h"
#include "support/fifo.h"
#include "support/kivtest.h"
#include "support/ownprocess.h"

using namespace test;
using Coding = sim::VehicleCoding;

class TestSystemSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void keepsTheDefaultsWithoutACoding()
    {
        KIV_IN_OWN_PROCESS();
        const LogCapture log;

        QCOMPARE(uint(SystemSettings::brand()), 4U);
        QCOMPARE(uint(SystemSettings::navigationVariant()), 11U);
        QCOMPARE(uint(SystemSettings::radioCountry()), 255U);
        QCOMPARE(uint(SystemSettings::countryRegionVariant()), 12U);
        QCOMPARE(SystemSettings::numberOfMicrophones(), 0U);
        QVERIFY(!SystemSettings::hasSpeech() && !SystemSettings::hasTts());
        QCOMPARE(SystemSettings::getVinFromCoding(), "");
        QVERIFY(log.contains(QtWarningMsg, "Cannot open library:"));
        QVERIFY(log.contains(
            QtWarningMsg, R"("RadioCountry" falling back to default value InvalidRadioCountry)"));

        // Too late for the brand: the default 4, printed as Orv, stays, and the single failure
        // message shows that the second call asked no more.
        Coding().set(Coding::Brand, 2);
        QCOMPARE(printed(SystemSettings::brand()), "Orv");
        QCOMPARE(log.count(QtWarningMsg, R"(Failed to request coding value: "Brand")"), 1);
    }

    void logsUnderItsName_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<bool>("coded");
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("line");

        // The lines begin with the signature as GCC spells it, so a changed parameter or return
        // type breaks these rows. The %1 is the template argument.
        const QString value =
            "static T SystemSettings::getValueFromCoding(CodingFlag, T) [with T = %1] ";
        const QString vin = "static QByteArray SystemSettings::getVinFromCoding() ";
        const QString branch = "static bool SystemSettings::isValidBranchVersion(const QString&) ";
        const auto row = [](const char *name, const char *call, bool coded, QtMsgType level,
                            const QString &line) {
            QTest::newRow(name) << call << coded << int(level) << line;
        };
        // One call to brand() logs this line and the next row's, at different levels, so each
        // needs a row. The %1 stands for a path known only when the test runs.
        row("no library", "brand", false, QtDebugMsg,
            "static bool SystemSettings::getCoding(CodingFlag, unsigned int&) "
            "Cannot open library: %1: cannot open shared object file: No such file or directory");
        row("no value", "brand", false, QtWarningMsg,
            value.arg("Brand")
                + R"(Failed to request coding value: "Brand" falling back to default value Orv)");
        row("a value", "brand", true, QtDebugMsg,
            value.arg("Brand") + R"(Successfully requested coding value: "Brand" = Velk)");
        row("a count", "microphones", true, QtDebugMsg,
            value.arg("unsigned int")
                + R"(Successfully requested coding value: "NumberOfMicrophones" = 3)");
        row("a flag", "speech", true, QtDebugMsg,
            value.arg("bool") + R"(Successfully requested coding value: "Speech" = true)");
        row("no VIN", "vin", true, QtWarningMsg, vin + "Could not get long VIN from coding!");
        // The text of 13 characters is followed by four zero bytes, 17 in all, which the log shows
        // as escapes.
        row("a VIN", "long VIN", true, QtDebugMsg,
            vin + R"(Long VIN is "KIV0123456789\x00\x00\x00\x00")");
        row("no version", "version", false, QtWarningMsg,
            "static QByteArray SystemSettings::headUnitVersion() HeadUnit verson info not found");
        // The argument is "A-x": the parts on both sides of the dash are logged first, then x is
        // refused as a number.
        row("a branch", "branch", false, QtDebugMsg, branch + R"("A" - "x")");
        row("no number", "branch", false, QtWarningMsg, branch + R"(invalid format "A-x")");
    }

    void logsUnderItsName()
    {
        KIV_IN_OWN_PROCESS();
        QFETCH(QString, call);
        QFETCH(bool, coded);
        QFETCH(int, level);
        QFETCH(QString, line);
        std::optional<Coding> coding;
        // The rows for microphones, speech and long VIN use the object unchecked, so they must
        // have coded set.
        if (coded)
            coding.emplace();
        const LogCapture log;

        if (call == "brand") {
            if (coding)
                coding->set(Coding::Brand, 2);
            SystemSettings::brand();
            line.replace("%1", kiv::rootedPath("/opt/speech/lib/libKivCoding.so"));
        } else if (call == "microphones") {
            coding->set(Coding::NumberOfMicrophones, 3);
            SystemSettings::numberOfMicrophones();
        } else if (call == "speech") {
            // The low byte of 256 is zero, so the flag holds only if the whole number is tested.
            coding->set(Coding::Speech, 256);
            SystemSettings::hasSpeech();
        } else if (call == "vin" || call == "long VIN") {
            if (call == "long VIN")
                coding->setLongVin("KIV0123456789");
            SystemSettings::getVinFromCoding();
        } else if (call == "version") {
            SystemSettings::headUnitVersion();
        } else {
            SystemSettings::isValidBranchVersion("A-x");
        }
        QVERIFY2(log.containsLine(QtMsgType(level), line),
                 qPrintable(log.lines(QtMsgType(level)).join('\n')));
    }

    void readsEachValueOnce()
    {
        KIV_IN_OWN_PROCESS();
        Coding coding;
        coding.set(Coding::Brand, 2);
        coding.set(Coding::RadioCountry, 1);
        coding.set(Coding::CountryRegion, 8);
        coding.set(Coding::NumberOfMicrophones, 3);
        coding.set(Coding::Sdars, 1);
        coding.set(Coding::Speech, 256);
        coding.set(Coding::Tts, 0);

        for (int round = 0; round < 2; ++round) {
            QCOMPARE(printed(SystemSettings::brand()), "Velk");
            QCOMPARE(printed(SystemSettings::radioCountry()), "US");
            QCOMPARE(printed(SystemSettings::countryRegionVariant()), "HongKong");
            QCOMPARE(SystemSettings::numberOfMicrophones(), 3U);
            QVERIFY(SystemSettings::hasSdars() && SystemSettings::hasSpeech());
            QVERIFY(!SystemSettings::hasTts());
            // Read again in the second round, the brand would now be 3; it must still be Velk, the
            // 2 of the first reading.
            coding.set(Coding::Brand, 3);
        }
    }

    // The Sdars value is 1, but satellite radio also needs RadioCountry 1, the US; with 0 the
    // answer is no.
    void satelliteRadioNeedsTheUs()
    {
        KIV_IN_OWN_PROCESS();
        Coding coding;
        coding.set(Coding::RadioCountry, 0);
        coding.set(Coding::Sdars, 1);

        QVERIFY(!SystemSettings::hasSdars());
    }

    void groupsNavigationVariants_data()
    {
        QTest::addColumn<int>("variant");
        QTest::addColumn<bool>("korea");
        QTest::addColumn<bool>("japanKorea");
        QTest::addColumn<bool>("chinese");

        QTest::newRow("US") << 2 << false << false << false;
        QTest::newRow("Japan") << 3 << false << true << false;
        QTest::newRow("China") << 4 << false << false << true;
        // Korea is the one variant in two groups: isJapanKoreaNavigation() covers it as well.
        QTest::newRow("Korea") << 5 << true << true << false;
        QTest::newRow("HongKong") << 6 << false << false << true;
        QTest::newRow("Taiwan") << 7 << false << false << true;
        QTest::newRow("InvalidVariant") << 8 << false << false << false;
    }

    void groupsNavigationVariants()
    {
        KIV_IN_OWN_PROCESS();
        QFETCH(int, variant);
        QFETCH(bool, japanKorea);
        QFETCH(bool, chinese);
        // The temporary object is gone after this statement, yet the value is read below, so what
        // was set outlives it.
        Coding().set(Coding::NavigationVariant, variant);

        QCOMPARE(printed(SystemSettings::navigationVariant()), QTest::currentDataTag());
        QTEST(SystemSettings::isKoreaNavigation(), "korea");
        QCOMPARE(SystemSettings::isJapanKoreaNavigation(), japanKorea);
        QCOMPARE(SystemSettings::isChineseNavigation(), chinese);
        // Asia is the union of both groups; the US and InvalidVariant lie outside.
        QCOMPARE(SystemSettings::isAsiaNavigation(), japanKorea || chinese);
    }

    void readsTheVinEachTime()
    {
        const sim::FileTree files;
        Coding coding;
        const LogCapture log;
        // An empty answer is not kept, so the VIN set below is found by the next call.
        QCOMPARE(SystemSettings::getVinFromCoding(), "");
        QVERIFY(log.contains(QtWarningMsg, "Could not get long VIN from coding!"));

        coding.setLongVin("KIV0123456789");
        QCOMPARE(SystemSettings::getVinFromCoding(), bytes("'KIV0123456789' 00000000"));
    }

    void keepsTheFirstVersionThatIsNotEmpty()
    {
        KIV_IN_OWN_PROCESS();
        // Only the first line counts, trimmed. A blank one gives an empty version, which is not
        // kept, so the file is read again and gives 1.2. That one stays, although the file then
        // says 3.
        for (const auto &[content, version] :
             {std::pair(" \n2", ""), {" 1.2 \r\nx", "1.2"}, {"3", "1.2"}}) {
            sim::writeFile("/opt/sys/etc/zib_version.txt", content);
            QCOMPARE(SystemSettings::headUnitVersion(), version);
        }
    }

    void missesTheVersionFileOnce_data()
    {
        QTest::addColumn<bool>("fifo");
        QTest::newRow("no file") << false;
        QTest::newRow("a FIFO") << true;
    }

    void missesTheVersionFileOnce()
    {
        KIV_IN_OWN_PROCESS();
        QFETCH(bool, fifo);
        // Opening a FIFO to read normally blocks until a writer comes, and here none does, so the
        // getter must not wait for one.
        std::optional<Fifo> pipe;
        if (fifo)
            pipe.emplace("/opt/sys/etc/zib_version.txt");
        const LogCapture log;

        QCOMPARE(SystemSettings::headUnitVersion(), "Unknown");
        QVERIFY2(!pipe || !pipe->heldAReader(), "Waited for a writer of the FIFO");
        // The second call gives the same answer but no second warning.
        QCOMPARE(SystemSettings::headUnitVersion(), "Unknown");
        QCOMPARE(log.count(QtWarningMsg), 1);
        QVERIFY2(log.containsLine(QtWarningMsg,
                                  "static QByteArray SystemSettings::headUnitVersion() "
                                  "HeadUnit verson info not found"),
                 qPrintable(log.text()));
    }

    void derivesTheBranchVersion_data()
    {
        QTest::addColumn<QByteArray>("branch");
        QTest::addColumn<int>("warnings");

        // The row's name is the argument. Its second part between dashes decides: 1607 and 1800
        // give the branch, 1606 gives nothing.
        QTest::newRow("A-1607-x") << QByteArray("ombrel-if-1607") << 0;
        QTest::newRow("-1800") << QByteArray("ombrel-if-1607") << 0;
        QTest::newRow("A-1606") << QByteArray() << 0;
        // Split at the dashes, the second part is empty here and so no number, hence the warning.
        // The next row has no second part at all and stays silent.
        QTest::newRow("A--1700") << QByteArray() << 1;
        QTest::newRow("1700") << QByteArray() << 0;
    }

    void derivesTheBranchVersion()
    {
        const LogCapture log;

        QTEST(SystemSettings::branchVersion(QTest::currentDataTag()), "branch");
        QTEST(log.count(QtWarningMsg, "invalid format"), "warnings");
    }
};

KIV_TEST_MAIN(TestSystemSettings)
#include "tst_systemsettings.moc"
