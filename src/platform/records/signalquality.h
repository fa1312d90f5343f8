#pragma once

#include <QMetaType>

/// The reception of the vehicle's phone module. The default value is invalid.
class SignalQuality
{
public:
    enum SignalStrength : int {
        Invalid = -1,
        NoBars = 0,
        OneBar = 1,
        TwoBars = 2,
        ThreeBars = 3,
        FourBars = 4,
        FiveBars = 5,
        Unknown = 99,
    };

    SignalQuality() = default;
    SignalQuality(SignalStrength strength, int errorRate)
        : m_strength(strength)
        , m_errorRate(errorRate)
    {
    }

    SignalStrength strength() const { return m_strength; }
    /// The bit error rate, or -1 if none was reported.
    int errorRate() const { return m_errorRate; }

    /// No strength was reported, so the module is not known to have a network.
    bool isInvalid() const { return m_strength == Invalid; }
    bool isTooLowOrUnknown() const { return m_strength <= OneBar || m_strength == Unknown; }

    bool operator==(const SignalQuality &other) const
    {
        return m_strength == other.m_strength && m_errorRate == other.m_errorRate;
    }
    bool operator!=(const SignalQuality &other) const { return !(*this == other); }

private:
    SignalStrength m_strength = Invalid;
    int m_errorRate = -1;
};

Q_DECLARE_METATYPE(SignalQuality)
