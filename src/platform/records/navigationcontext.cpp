#include "platform/records/navigationcontext.h"

#include <QDebug>

QDebug &operator<<(QDebug &debug, const NavigationContext &context)
{
    const QDebugStateSaver saver(debug);
    return debug.nospace() << "NavigationContext { mode: " << int(context.mode)
                           << ", descriptors: " << context.locationDescription.size() << " }";
}
