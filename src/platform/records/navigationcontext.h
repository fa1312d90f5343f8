#pragma once

#include "platform/export.h"
#include "platform/records/locationdescriptor.h"

/// Where a spoken destination entry stands.
struct NavigationContext
{
    enum Mode : quint8 { StepByStep = 0, OneShot = 1, Spelling = 2 };

    Mode mode = StepByStep;
    LocationDescription locationDescription; ///< What has been entered so far.

    KIV_RECORD(NavigationContext, mode, locationDescription)
};

KIV_PLATFORM_EXPORT QDebug &operator<<(QDebug &debug, const NavigationContext &context);

Q_DECLARE_METATYPE(NavigationContext)
