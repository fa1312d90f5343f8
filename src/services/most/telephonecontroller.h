#pragma once

#include "platform/most/abstractmostcontroller.h"
#include "services/export.h"

/// Watches the signal quality of the telephone function block, for TelephoneService.
class KIV_SERVICES_EXPORT TelephoneController : public AbstractMostController
{
    Q_OBJECT

public:
    TelephoneController();

    /// Asks for the current value, which arrives as signalQualityChanged().
    void signalQuality();

public Q_SLOTS:
    void subscribeToProperties();

Q_SIGNALS:
    // From the bus: each signature is the layout of a payload.

    /// \a data is the strength code and the error rate for \a posX 0, else one of the two.
    void signalQualityChanged(quint8 posX, quint8 posY, const QByteArray &data);
};
