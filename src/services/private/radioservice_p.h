#pragma once

#include "services/radioservice.h"

#include <QHash>

/// The backend interface of RadioService. It holds and searches the lists, which a backend fills.
class RadioServicePrivate
{
public:
    using StationLists = QHash<RadioType, QList<RadioStation>>;

    virtual ~RadioServicePrivate() = default;

    virtual void initialize() {}

    void makeSnapshot() { snapshot = stations; }
    QList<RadioStation> findByGenre(RadioStation::Genre genre) const;
    QList<RadioStation> findByName(const QString &name) const;

    RadioService *q_ptr = nullptr;
    StationLists stations;
    StationLists snapshot;

private:
    template<typename Predicate>
    QList<RadioStation> find(Predicate matches) const;
};
