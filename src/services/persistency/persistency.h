#pragma once

#include "services/export.h"

#include <QJsonObject>
#include <QObject>

#include <memory>

class PersistencyPrivate;

/// The dialog's settings that survive a restart, kept by the head unit's persistency component.
/// Every call is thread-safe.
class KIV_SERVICES_EXPORT Persistency : public QObject
{
    Q_OBJECT

public:
    /// The numbers are those under which the settings are stored.
    enum Setting : int { Offboard = 0, DeviceFlags = 1, LocationTracking = 2, DialogMode = 3 };

    /// Whose settings these are. The persistency component keeps one set, whichever is named.
    enum Namespace : int { Speech = 0 };

    explicit Persistency(Persistency::Namespace ns);
    ~Persistency() override;

    /// Changes a setting. It is saved when the component next collects the settings, and only if
    /// \a value is an object. Before ready(), a stored value that arrives replaces it.
    void store(Persistency::Setting setting, const QJsonValue &value);
    /// The value of a setting; null if it has none, and defaultSetting() applies.
    QJsonValue fetch(Persistency::Setting setting);
    /// Whether the stored values have arrived.
    bool isReady();

    /// Always empty: the component hands out no raw values.
    QByteArray fetchRaw(Persistency::Setting setting);
    /// Always 0: the component knows no driving modes.
    int drivingMode() const;

    /// What a setting is before it was ever stored; empty for an unknown one. It asks
    /// SystemSettings, so call it from one thread at a time.
    static QJsonObject defaultSetting(const Persistency::Setting &setting);

Q_SIGNALS:
    /// The stored values have arrived. It is emitted once.
    void ready();

private:
    const std::unique_ptr<PersistencyPrivate> d;
};
