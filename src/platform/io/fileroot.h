#pragma once

#include "platform/export.h"

#include <QString>

namespace kiv {

/// Puts \a directory in front of every fixed path, so that the library can run away from a head
/// unit. Call it before any service is created; a car never calls it. Thread-safe.
KIV_PLATFORM_EXPORT void setFileRoot(const QString &directory);

/// Where the head unit's fixed, absolute \a path is found in this process. Thread-safe.
KIV_PLATFORM_EXPORT QString rootedPath(const QString &path);

} // namespace kiv
