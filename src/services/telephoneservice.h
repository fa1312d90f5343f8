#pragma once

#include "platform/records/signalquality.h"
#include "services/export.h"

#include <QObject>

#include <memory>

class TelephoneServicePrivate;

/// The reception of the vehicle's phone module. It follows the TelephoneController that the host
/// registers, before or after it. Use it on its own thread.
class KIV_SERVICES_EXPORT TelephoneService : public QObject
{
    Q_OBJECT

public:
    TelephoneService();
    ~TelephoneService() override;

    /// The last quality reported, invalid at first. Also asks the phone module for a fresh one,
    /// which is announced by signalQualityChanged() if it differs.
    SignalQuality signalQuality();

    /// Whether the last quality reported is a valid one.
    bool hasNetworkConnection() const;

Q_SIGNALS:
    void signalQualityChanged();

private:
    const std::unique_ptr<TelephoneServicePrivate> d;
};
