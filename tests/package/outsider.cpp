// A program that knows the library only as it is installed.

#include "declaredlist.h"

#include <platform/most/mostservicemanager.h>
#include <services/most/telephonecontroller.h>
#include <services/servicefactory.h>
#include <services/telephoneservice.h>

#include <QCoreApplication>

// Uses the library from outside: a status put in at the bus has to come out of the telephone
// service as three bars, and the host's own list type has to keep its name. The exit code is the
// verdict.
int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    auto *controller = new TelephoneController;
    ServiceFactory::registerInstance(controller);
    ServiceFactory::registerInstance(new TelephoneService);

    MostServiceManager *bus = MostServiceManager::instance();
    bus->add(controller);
    bus->blockAppeared(controller->block(), 0x0101);
    bus->receive({controller->block(), 0x423, Most::Status, QByteArray::fromHex("00001405")});
    // Handles what is still queued before the service is asked for the outcome.
    QCoreApplication::processEvents();

    const SignalQuality quality = ServiceFactory::instanceOf<TelephoneService>()->signalQuality();
    const QByteArray listName = QMetaType::typeName(grantAccessStatusListType());
    return quality.strength() == SignalQuality::ThreeBars
                   && listName == "QList<DataComIpController::GrantAccessStatus>"
               ? EXIT_SUCCESS
               : EXIT_FAILURE;
}
