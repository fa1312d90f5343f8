#include "services/most/kombiinterfacecontroller.h"

#include "platform/io/log.h"

namespace {

constexpr MostBlock Block = {0xE0, 1};

enum FunctionId : quint16 { ShowTimeDate = 0x515 };

} // namespace

KombiInterfaceController::KombiInterfaceController()
    : AbstractMostController(Block.fblockId, Block.instanceId, false, 0, 0)
{
    kivDebug();
    addMostProperty(ShowTimeDate, "showTimeDate");

    connect(this, SIGNAL(connected(quint16)), SLOT(subscribe()));
    connect(this, SIGNAL(showTimeDateChanged(quint16,quint8,quint8,quint8,quint8,quint8,quint8,quint8,quint16)),
                         SLOT(parseShowTimeDate(quint16,quint8,quint8,quint8,quint8,quint8,quint8,quint8,quint16)));
    connect(this, SIGNAL(showTimeDateFailed(quint8,QByteArray)),
                         SLOT(printError(quint8,QByteArray)));
}

KombiInterfaceController::~KombiInterfaceController()
{
    kivDebug();
}

void KombiInterfaceController::subscribe()
{
    kivDebug();
    setNotificationEnabled(ShowTimeDate, true);
}

void KombiInterfaceController::parseShowTimeDate(quint16, quint8, quint8, quint8, quint8,
                                                 quint8 day, quint8, quint8 month, quint16 year)
{
    m_currentDate = QDate(year, month, day);
}

void KombiInterfaceController::printError(quint8 errorCode, const QByteArray &errorInfo)
{
    kivDebug() << errorCode << errorInfo;
}
