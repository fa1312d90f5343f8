#pragma once

#include "platform/most/abstractmostcontroller.h"
#include "services/export.h"

/// The vehicle identification numbers for the online services: the long VIN from the coding, and
/// the short one from the vehicle function block. A number that is missing or marked invalid is
/// made up, as "H" and digits, so that there is always one to send.
///
/// The long VIN is announced by the constructor, before anyone can listen: read longVinNumber().
class KIV_SERVICES_EXPORT VehicleController : public AbstractMostController
{
    Q_OBJECT

public:
    VehicleController();

    /// The long VIN, or the short one if the coding gives none.
    QByteArray vinNumber() const { return m_vin; }
    /// Empty until the block has told it.
    QByteArray shortVinNumber() const { return m_shortVin; }
    QByteArray longVinNumber() const { return m_longVin; }
    bool isLongVinFaked() const { return m_longVinFaked; }

public Q_SLOTS:
    void enableNotifications();
    void cacheVin(const QByteArray &number);

Q_SIGNALS:
    void vinAvailable(const QByteArray &vin);
    void shortVinAvailable(const QByteArray &vin);
    void longVinAvailable(const QByteArray &vin, bool faked);

    // From the bus: each signature is the layout of a payload.
    void chassisNumberChanged(const QByteArray &number);

private:
    QByteArray m_vin;
    QByteArray m_shortVin;
    QByteArray m_longVin;
    bool m_longVinFaked = false;
};
