#pragma once

#include "services/private/radioservice_p.h"

#include <QPointer>

class AmFmTunerController;
class DabTunerController;
class SatRadioController;

/// Backs RadioService with the registered tuner controllers. A list outlives its controller.
class RadioServiceMostPrivate : public QObject, public RadioServicePrivate
{
    Q_OBJECT

public:
    ~RadioServiceMostPrivate() override;

    void initialize() override;

private Q_SLOTS:
    void subscribeToAmFmController();
    void unsubscribeFromAmFmController();
    void subscribeToDabController();
    void unsubscribeFromDabController();
    void subscribeToSatRadioController();
    void unsubscribeFromSatRadioController();

    void updateAmFmStations();
    void updateDabServices();
    void updateSdarsChannels();

    bool loadPronunciations(const QString &udfFile);

private:
    /// The texts of a line of the pronunciation file, in the order of its columns.
    struct JapanRadioInfo
    {
        QString firstText;
        QString secondText;
    };

    template<typename Controller>
    void subscribe(QPointer<Controller> &controller, const char *changeSignal,
                   const char *updateSlot);
    template<typename Controller>
    void unsubscribe(QPointer<Controller> &controller);

    void addPronunciations(QList<RadioStation> &list) const;
    void publish(RadioType type, const QList<RadioStation> &list);

    QHash<int, JapanRadioInfo> m_pronunciations; ///< By station identifier.
    QPointer<AmFmTunerController> m_amFmController;
    QPointer<DabTunerController> m_dabController;
    QPointer<SatRadioController> m_satRadioController;
};
