#pragma once

#include "services/private/telephoneservice_p.h"

#include <QPointer>

class TelephoneController;

/// Backs TelephoneService with the registered TelephoneController.
class TelephoneServiceMostPrivate : public QObject, public TelephoneServicePrivate
{
    Q_OBJECT

public:
    ~TelephoneServiceMostPrivate() override;

    void initialize() override;
    SignalQuality signalQuality() override;
    bool hasNetworkConnection() const override;

private Q_SLOTS:
    void subscribeToController();
    void unsubscribeFromController();
    void updateSignalQuality(quint8 posX, quint8 posY, const QByteArray &data);

private:
    void requestSignalQuality();
    void printSignalInfo(const SignalQuality &quality) const;

    QPointer<TelephoneController> m_telephoneController;
    SignalQuality m_currentSignalQuality;
};
