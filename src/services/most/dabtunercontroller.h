#pragma once

#include "platform/most/abstractmostcontroller.h"
#include "services/export.h"
#include "services/most/streamables/tunerstreams.h"

/// Keeps the service list of the DAB tuner, for RadioService.
class KIV_SERVICES_EXPORT DabTunerController : public AbstractMostController
{
    Q_OBJECT

public:
    DabTunerController();

    const QList<DabService> &services() const { return m_services; }

    /// The services whose long name is \a name, in any case. An empty name finds none.
    QList<DabService> findServiceByName(const QString &name) const;

public Q_SLOTS:
    void subscribeToDeviceProperties();
    void updateServices(ushort index, uchar offset, QList<DabService> receivedServices);

Q_SIGNALS:
    void servicesChanged();

    // From the bus: each signature is the layout of a payload.

    void servicesListChanged(ushort index, uchar offset, const QList<DabService> &services);

private:
    QList<DabService> m_services;
};
