#pragma once

#include "services/most/auxincontroller.h"

#include <QSignalMapper>

/// Creates and owns the AuxInController of each AuxIn instance that can be browsed, and puts them
/// on the bus. Use it on its own thread.
class KIV_SERVICES_EXPORT AuxInControllerFactory : public QObject
{
    Q_OBJECT

public:
    AuxInControllerFactory() = default;
    ~AuxInControllerFactory() override;

    /// The controller of \a instance, or null. It stays the factory's.
    AuxInController *controllerByInstance(AuxInController::Instance instance) const;

    /// The instance for a million of indexes: 12, 13, 64, 15 and 14, in this order. It is 0 for the
    /// index 0 and beyond the fifth million. Catalogue ids are numbered differently.
    static AuxInController::Instance sourceByIndex(const unsigned int &index);

public Q_SLOTS:
    /// Creates those that are missing.
    void createAuxInControllers();
    /// Takes the controllers off the bus. Each deletes itself once it is disconnected, and at the
    /// latest with the application, or when the library is unloaded.
    void destroyAuxInControllers();
    /// Forgets the controller of the instance \a id.
    void detach(int id);

private:
    QHash<AuxInController::Instance, AuxInController *> m_controllers;
    QSignalMapper m_mapper;
};
