#include "services/most/telephonecontroller.h"

#include "platform/io/log.h"

namespace {

constexpr MostBlock Block = {0x50, 1};

enum FunctionId : quint16 { SignalQualityProperty = 0x423 };

} // namespace

TelephoneController::TelephoneController()
    : AbstractMostController(Block.fblockId, Block.instanceId, false, 0, 0)
{
    kivDebug();
    addMostProperty(SignalQualityProperty, "signalQuality");
    connect(this, SIGNAL(connected(quint16)), SLOT(subscribeToProperties()));
}

void TelephoneController::signalQuality()
{
    kivDebug();
    invokeMostMethod(SignalQualityProperty, Most::Get, Q_ARG(quint16, 0));
}

void TelephoneController::subscribeToProperties()
{
    kivDebug();
    setNotificationEnabled(SignalQualityProperty, true);
}
