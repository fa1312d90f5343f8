#include "services/most/vehiclecontroller.h"
#include "simulator/coding/vehiclecoding.h"
#include "support/kivtest.h"
#include "support/mostpeer.h"

#include <QRegularExpression>

using namespace test;

namespace {

const QByteArray LongVin = "ORV0123456AB12345";

/// "long" or "short" for a number that was made up, else the number itself.
QByteArray kindOf(const QByteArray &vin)
{
    if (!QRegularExpression("^H(\\d{6}|\\d{16})$").match(vin).hasMatch())
        return vin;
    return vin.size() == 17 ? "long" : "short";
}

} // namespace

class TestVehicleController : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void alwaysHasBothNumbers_data()
    {
        QTest::addColumn<QByteArray>("coded");
        QTest::addColumn<QByteArray>("chassisNumber");
        QTest::addColumn<QByteArray>("vins"); // The VIN, the long and the short one.
        QTest::addColumn<QString>("complaint");

        const QByteArray valid = "'AB12345'";
        const QByteArray invalid = "FFFFFFFFFFFFFF";
        QTest::newRow("both valid") << LongVin << valid << LongVin + ' ' + LongVin + " AB12345"
                                    << "";
        QTest::newRow("chassis number invalid")
            << LongVin << invalid << LongVin + ' ' + LongVin + " short"
            << "Short VIN invalid!";
        QTest::newRow("coding invalid")
            << QByteArray(17, '\xFF') << valid << QByteArray("long long AB12345")
            << "Long VIN is invalid!";
        QTest::newRow("no coding")
            << QByteArray() << valid << QByteArray("AB12345 long AB12345") << "";
        QTest::newRow("neither") << QByteArray() << invalid << QByteArray("short long short")
                                 << "Short VIN is invalid!";
    }

    void alwaysHasBothNumbers()
    {
        QFETCH(QByteArray, coded);
        QFETCH(QByteArray, chassisNumber);
        QFETCH(QByteArray, vins);
        QFETCH(QString, complaint);
        const sim::FileTree files;
        if (!coded.isEmpty())
            sim::VehicleCoding().setLongVin(coded);
        const LogCapture log;
        sim::MostBus bus;
        MostPeer block(bus, {0x05, 0});
        VehicleController controller;
        const QSignalSpy vinSpy(&controller, &VehicleController::vinAvailable);
        const QSignalSpy shortVinSpy(&controller, &VehicleController::shortVinAvailable);
        block.attach(controller);
        QCOMPARE(block.takeRequests(), QStringList{mostSubscription(0xC75)});
        QCOMPARE(controller.vinNumber().isEmpty(), coded.isEmpty());

        block.status(0xC75, chassisNumber);

        QCOMPARE(kindOf(controller.vinNumber()) + ' ' + kindOf(controller.longVinNumber()) + ' '
                     + kindOf(controller.shortVinNumber()),
                 vins);
        QCOMPARE(controller.vinNumber(),
                 coded.isEmpty() ? controller.shortVinNumber() : controller.longVinNumber());
        QCOMPARE(controller.isLongVinFaked(), coded != LongVin);
        QCOMPARE(vinSpy.count(), coded.isEmpty() ? 1 : 0);
        QCOMPARE(shortVinSpy, QList<QVariantList>{{controller.shortVinNumber()}});
        QCOMPARE(log.count(QtCriticalMsg, complaint), complaint.isEmpty() ? 0 : 1);
    }
};

KIV_TEST_MAIN(TestVehicleController)
#include "tst_vehiclecontroller.moc"
