// A host that declares a list of one of the library's types for itself, as hosts did before the
// library registered its types so that Qt forgets them at its unloading.

#include "declaredlist.h"

#include <services/most/datacomipcontroller.h>

#include <QMetaType>

Q_DECLARE_METATYPE(QList<DataComIpController::GrantAccessStatus>)

int grantAccessStatusListType()
{
    return qMetaTypeId<QList<DataComIpController::GrantAccessStatus>>();
}
