#include "services/most/manmachinecontroller.h"

#include "platform/io/log.h"
#include "services/most/streamables/recordstreams_p.h"

namespace {

constexpr MostBlock Block = {0x10, 1};

enum FunctionId : quint16 {
    CurrentLanguage = 0x200,
    AvailableLanguages = 0x201,
    CurrentHmiLanguages = 0x205,
    AvailableVoiceLanguages = 0x206,
};

} // namespace

ManMachineController::ManMachineController()
    : AbstractMostController(Block.fblockId, Block.instanceId, false, 0, 0)
{
    kivDebug();
    kiv::registerMostList<QList<quint8>>("QList<quint8>");
    addMostProperty(CurrentLanguage, "currentLanguage");
    addMostProperty(AvailableLanguages, "availableLanguages");
    addMostProperty(CurrentHmiLanguages, "currentHmiLanguages");
    addMostProperty(AvailableVoiceLanguages, "availableVoiceLanguages");

    connect(this, SIGNAL(connected(quint16)), SLOT(enableNotifications()));
}

ManMachineController::~ManMachineController()
{
    kivDebug();
}

void ManMachineController::enableNotifications()
{
    kivDebug();
    setNotificationEnabled(CurrentLanguage, true);
    setNotificationEnabled(AvailableLanguages, true);
    setNotificationEnabled(CurrentHmiLanguages, true);
    setNotificationEnabled(AvailableVoiceLanguages, true);
}
