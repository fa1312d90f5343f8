#pragma once

#include "platform/records/radiostation.h"
#include "services/export.h"

#include <QObject>

#include <memory>

class RadioServicePrivate;

/// The stations of the vehicle's tuners. It follows the tuner controllers that the host registers,
/// before or after it; satellite radio only where the vehicle is coded for it. Use it on its own
/// thread.
class KIV_SERVICES_EXPORT RadioService : public QObject
{
    Q_OBJECT

public:
    RadioService();
    ~RadioService() override;

    /// Freezes the current lists, so that a station that the dialog has offered is still found
    /// after it has faded.
    void makeSnapshot();

    /// The current satellite channels, whatever the snapshot holds.
    QList<RadioStation> sdarsStations() const;

    // These search the snapshot, and the current lists only if it holds no match. The stations of
    // one tuner keep their order; the tuners come in any.
    QList<RadioStation> findByGenre(RadioStation::Genre genre) const;
    /// Case does not matter.
    QList<RadioStation> findByName(const QString &name) const;

Q_SIGNALS:
    void radioStationsChanged(RadioType type);

private:
    const std::unique_ptr<RadioServicePrivate> d;
};
