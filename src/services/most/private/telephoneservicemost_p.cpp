#include "services/most/private/telephoneservicemost_p.h"

#include "platform/io/log.h"
#include "services/most/telephonecontroller.h"
#include "services/servicefactory.h"

namespace {

/// Which values a status carries.
enum Position : quint8 { Both = 0, StrengthOnly = 1, ErrorRateOnly = 2 };

SignalQuality::SignalStrength strengthOf(quint8 code)
{
    constexpr std::pair<quint8, SignalQuality::SignalStrength> Strengths[] = {
        {0, SignalQuality::NoBars},    {1, SignalQuality::OneBar},
        {10, SignalQuality::TwoBars},  {20, SignalQuality::ThreeBars},
        {30, SignalQuality::FourBars}, {31, SignalQuality::FiveBars},
        {99, SignalQuality::Unknown},
    };
    for (const auto &[knownCode, strength] : Strengths) {
        if (knownCode == code)
            return strength;
    }
    return SignalQuality::Invalid;
}

} // namespace

TelephoneServiceMostPrivate::~TelephoneServiceMostPrivate()
{
    unsubscribeFromController();
}

void TelephoneServiceMostPrivate::initialize()
{
    ServiceFactory::watchForService<TelephoneController>(this, SLOT(subscribeToController()));
}

SignalQuality TelephoneServiceMostPrivate::signalQuality()
{
    requestSignalQuality();
    return m_currentSignalQuality;
}

bool TelephoneServiceMostPrivate::hasNetworkConnection() const
{
    return !m_currentSignalQuality.isInvalid();
}

void TelephoneServiceMostPrivate::subscribeToController()
{
    kivDebug();
    m_telephoneController = ServiceFactory::instanceOf<TelephoneController>();
    if (m_telephoneController) {
        connect(m_telephoneController, SIGNAL(signalQualityChanged(quint8,quint8,QByteArray)),
                                              SLOT(updateSignalQuality(quint8,quint8,QByteArray)));
    }
}

void TelephoneServiceMostPrivate::unsubscribeFromController()
{
    if (m_telephoneController)
        m_telephoneController->disconnect(this);
    m_telephoneController = nullptr;
}

void TelephoneServiceMostPrivate::updateSignalQuality(quint8 posX, quint8, const QByteArray &data)
{
    if (posX > ErrorRateOnly) {
        kivWarning() << "posX =" << posX << "which is not supported";
        return;
    }
    if (data.size() < (posX == Both ? 2 : 1)) {
        kivWarning() << "Ignoring a payload that is too short for posX" << posX;
        return;
    }

    const SignalQuality quality(posX == ErrorRateOnly ? SignalQuality::Invalid
                                                      : strengthOf(data[0]),
                                posX == StrengthOnly ? -1 : qint8(data[posX == Both ? 1 : 0]));
    if (quality == m_currentSignalQuality)
        return;

    printSignalInfo(quality);
    m_currentSignalQuality = quality;
    emit q_ptr->signalQualityChanged();
}

void TelephoneServiceMostPrivate::requestSignalQuality()
{
    if (m_telephoneController) {
        m_telephoneController->signalQuality();
    } else {
        kivWarning()
            << "Controller for Telephone not yet available, not requesting for signal quality";
    }
}

void TelephoneServiceMostPrivate::printSignalInfo(const SignalQuality &quality) const
{
    // A good signal changes all the time; only the way into and out of a bad one is news.
    if (quality.isTooLowOrUnknown() || m_currentSignalQuality.isTooLowOrUnknown()) {
        kivDebug() << "Signal strength: (" << quality.strength() << "bars ) ; "
                   << "Bit error rate:" << quality.errorRate();
    }
}
