#pragma once

#include "services/dsi/private/packedstringlist_p.h"
#include "services/entertainmentservice.h"

/// The catalogue of one device. The n-th name of a kind belongs to its n-th uuid.
struct DsiEntertainmentIds
{
    struct Lists
    {
        const PackedStringList *uuids = nullptr;
        const PackedStringList *names = nullptr;
    };

    /// Both are null for a tag that names no list.
    Lists lists(EntertainmentService::Tag tag) const
    {
        switch (tag) {
        case EntertainmentService::Title:
            return {&titleUuids, &titleNames};
        case EntertainmentService::Artist:
            return {&artistUuids, &artistNames};
        case EntertainmentService::Album:
            return {&albumUuids, &albumNames};
        case EntertainmentService::Genre:
            return {&genreUuids, &genreNames};
        case EntertainmentService::Composer:
            return {&composerUuids, &composerNames};
        }
        return {};
    }

    PackedStringList leadingUuids; ///< Stands first in the file; no look-up uses it.
    PackedStringList artistUuids;
    PackedStringList titleUuids;
    PackedStringList albumUuids;
    PackedStringList composerUuids;
    PackedStringList genreUuids;
    PackedStringList artistNames;
    PackedStringList titleNames;
    PackedStringList albumNames;
    PackedStringList composerNames;
    PackedStringList genreNames;
};
