#pragma once

#include "platform/most/abstractmostcontroller.h"
#include "services/export.h"

/// Reports the head unit's languages, by their ids. It keeps none of them.
class KIV_SERVICES_EXPORT ManMachineController : public AbstractMostController
{
    Q_OBJECT

public:
    ManMachineController();
    ~ManMachineController() override;

public Q_SLOTS:
    void enableNotifications();

Q_SIGNALS:
    // From the bus: each signature is the layout of a payload.

    void currentLanguageChanged(quint8 languageId);
    void availableLanguagesChanged(quint16 offset, const QList<quint8> &languages);
    void currentHmiLanguagesChanged(quint16 offset, const QList<quint8> &languages);
    void availableVoiceLanguagesChanged(quint16 offset, const QList<quint8> &languages);
};
