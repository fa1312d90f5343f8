// The platform's value types, and the lists of them and of numbers that travel on the bus, are
// registered when the platform is loaded. Qt keeps the functions of a type's first registration,
// so these must come from the platform, which stays, and not from a library that may be unloaded.

#include "platform/dsi/dsi.h"
#include "platform/language/language.h"
#include "platform/most/mostbytestream.h"
#include "platform/most/senderhandle.h"
#include "platform/records/databaseversionresult.h"
#include "platform/records/locationdescriptor.h"
#include "platform/records/locationinputresult.h"
#include "platform/records/locationinputsummaryitem.h"
#include "platform/records/navigationcontext.h"
#include "platform/records/networkpermission.h"
#include "platform/records/radiostation.h"
#include "platform/records/signalquality.h"

#include <QHash>

namespace {

template<typename... Types>
void registerTypes()
{
    (qRegisterMetaType<Types>(), ...);
    (qRegisterMetaType<QList<Types>>(), ...);
}

void registerPlatformTypes()
{
    registerTypes<DSI::ResultType, Language, MostShortByteStream, SenderHandle,
                  DatabaseVersionResult, LocationDescriptor, LocationInputResult,
                  LocationInputSummaryItem, NavigationContext, NetworkPermission, RadioType,
                  RadioStation, RadioStation::Genre, SignalQuality>();
    registerTypes<quint8, quint16, quint32, quint64>();
    qRegisterMetaType<QHash<quint16, quint8>>();
}

} // namespace

Q_CONSTRUCTOR_FUNCTION(registerPlatformTypes)
