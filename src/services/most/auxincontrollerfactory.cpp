#include "services/most/auxincontrollerfactory.h"

#include "platform/most/mostservicemanager.h"
#include "services/private/unloading_p.h"

#include <QCoreApplication>

namespace {

constexpr AuxInController::Instance Instances[] = {
    AuxInController::CardSlot1, AuxInController::CardSlot2, AuxInController::Usb1,
    AuxInController::HardDisk,  AuxInController::DiscDrive,
};

constexpr unsigned int IndexesPerInstance = 1000000;

void withdraw(AuxInController *controller)
{
    // The registry deletes the factory after the application, when no event is delivered any more.
    QCoreApplication *application = QCoreApplication::instance();
    if (!application) {
        delete controller;
        return;
    }

    MostServiceManager::instance()->remove(controller);
    QObject::connect(controller, SIGNAL(disconnected()), controller, SLOT(deleteLater()));
    // In case the event loop has run for the last time.
    if (controller->thread() == application->thread())
        controller->setParent(application);
    kiv::deleteAtUnload(controller);
}

} // namespace

AuxInControllerFactory::~AuxInControllerFactory()
{
    destroyAuxInControllers();
}

AuxInController *
AuxInControllerFactory::controllerByInstance(AuxInController::Instance instance) const
{
    return m_controllers.value(instance);
}

AuxInController::Instance AuxInControllerFactory::sourceByIndex(const unsigned int &index)
{
    const unsigned int position = index / IndexesPerInstance;
    return index != 0 && position < std::size(Instances) ? Instances[position]
                                                         : AuxInController::Instance(0);
}

void AuxInControllerFactory::createAuxInControllers()
{
    for (const AuxInController::Instance instance : Instances) {
        AuxInController *&controller = m_controllers[instance];
        if (!controller) {
            controller = new AuxInController(instance);
            // In this order, or the mapper forgets a dying controller before it has mapped it.
            connect(controller, SIGNAL(destroyed()), &m_mapper, SLOT(map()));
            m_mapper.setMapping(controller, controller->instanceId());
        }
        MostServiceManager::instance()->add(controller);
    }
    connect(&m_mapper, SIGNAL(mapped(int)), SLOT(detach(int)), Qt::UniqueConnection);
}

void AuxInControllerFactory::destroyAuxInControllers()
{
    m_mapper.disconnect();
    const auto controllers = std::exchange(m_controllers, {});
    for (AuxInController *controller : controllers) {
        // It may outlive the creation of its successor, which its end must not detach.
        m_mapper.removeMappings(controller);
        withdraw(controller);
    }
}

void AuxInControllerFactory::detach(int id)
{
    m_controllers.remove(AuxInController::Instance(id));
}
