/*
 * Checks the default that Persistency returns for each setting, and the log lines written on the
 * way. Each row codes a country region, asks for one setting by number and compares the JSON or a
 * full log line. Only the offboard default is tested with two regions: it is true for 11 and false
 * for 10.
 */
#include "services/persistency/persistency.h"
#include "simulator/coding/vehiclecoding.h"
#include "support/kivtest.h"
#include "support/ownprocess.h"

#include <QJsonDocument>

using namespace test;

class TestDefaultSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void knowsEachDefault_data()
    {
        QTest::addColumn<int>("setting");
        QTest::addColumn<int>("region");
        QTest::addColumn<QString>("json");
        QTest::newRow("offboard in the US") << 0 << 11 << R"({"name":"Offboard","value":true})";
        QTest::newRow("offboard elsewhere") << 0 << 10 << R"({"name":"Offboard","value":false})";
        // QJsonObject keeps its keys sorted, so the expected text has to list them alphabetically.
        QTest::newRow("devices") << 1 << 11
                                 << R"({"dev1":false,"dev2":false,"dev3":false,"dev4":false})";
        QTest::newRow("tracking") << 2 << 10 << R"({"name":"LocationTracking","value":true})";
        QTest::newRow("dialog mode") << 3 << 11 << R"({"name":"DialogMode","value":0})";
        QTest::newRow("unknown") << 4 << 11 << "{}";
    }

    void knowsEachDefault()
    {
        // Comes before the coding is touched, so that the region of one row cannot influence
        // another.
        KIV_IN_OWN_PROCESS();
        QFETCH(int, setting);
        QFETCH(int, region);
        const LogCapture log;
        sim::VehicleCoding().set(sim::VehicleCoding::CountryRegion, uint(region));

        const QJsonObject object = Persistency::defaultSetting(Persistency::Setting(setting));
        QTEST(QString(QJsonDocument(object).toJson(QJsonDocument::Compact)), "json");
        // Compares two flags: the warning has to appear exactly when the object is empty. Setting
        // 4 gives true on both sides, 0 to 3 give false.
        QCOMPARE(log.contains(QtWarningMsg, "Not default value for setting 4"), object.isEmpty());
    }

    void logsUnderItsName_data()
    {
        // The level travels as an int, which a test column takes without registration, and is cast
        // back in the test.
        QTest::addColumn<int>("setting");
        QTest::addColumn<int>("region");
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("line");

        const QString name = "static QJsonObject Persistency::defaultSetting(const Setting&)";
        // Same input as the next row: a single call logs both the region and the chosen default,
        // and each row looks for one of the lines.
        QTest::newRow("the region") << 0 << 11 << int(QtDebugMsg) << name + " 11";
        QTest::newRow("offboard") << 0 << 11 << int(QtDebugMsg)
                                  << name + " default offboard flag as TRUE.";
        QTest::newRow("not offboard")
            << 0 << 10 << int(QtDebugMsg) << name + " default offboard flag as FALSE.";
        QTest::newRow("unknown") << 4 << 11 << int(QtWarningMsg)
                                 << name + " Not default value for setting 4";
    }

    void logsUnderItsName()
    {
        KIV_IN_OWN_PROCESS();
        QFETCH(int, setting);
        QFETCH(int, region);
        QFETCH(int, level);
        QFETCH(QString, line);
        const LogCapture log;
        sim::VehicleCoding().set(sim::VehicleCoding::CountryRegion, uint(region));

        Persistency::defaultSetting(Persistency::Setting(setting));
        QVERIFY2(log.containsLine(QtMsgType(level), line),
                 qPrintable(log.lines(QtMsgType(level)).join('\n')));
    }
};

KIV_TEST_MAIN(TestDefaultSettings)
#include "tst_defaultsettings.moc"
