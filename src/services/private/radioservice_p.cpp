/*
 * Searches the station lists by genre or name. Both searches go through find(), which prefers the
 * snapshot to the live lists.
 */
#include "services/private/radioservice_p.h"

#include <algorithm>

template<typename Predicate>
QList<RadioStation> RadioServicePrivate::find(Predicate matches) const
{
    const auto findIn = [matches](const StationLists &lists) {
        QList<RadioStation> found;
        // QHash has no fixed order, so only stations within one list keep theirs.
        for (const QList<RadioStation> &list : lists)
            std::copy_if(list.cbegin(), list.cend(), std::back_inserter(found), matches);
        return found;
    };
    const QList<RadioStation> frozen = findIn(snapshot);
    // The two are never merged: with two hits in the snapshot and three in the live lists, the two
    // are returned.
    return frozen.isEmpty() ? findIn(stations) : frozen;
}

QList<RadioStation> RadioServicePrivate::findByGenre(RadioStation::Genre genre) const
{
    return find([genre](const RadioStation &station) { return station.genres.contains(genre); });
}

QList<RadioStation> RadioServicePrivate::findByName(const QString &name) const
{
    return find([&name](const RadioStation &station) {
        return QString::compare(station.name, name, Qt::CaseInsensitive) == 0;
    });
}
