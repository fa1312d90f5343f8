#pragma once

#include <QDebug>
#include <QMetaType>

/// Ties the answers of a MOST method to the call that started it.
class SenderHandle
{
public:
    SenderHandle() = default;
    explicit SenderHandle(quint16 value)
        : m_value(value)
    {
    }

    /// The 16 bits that travel on the bus.
    quint16 value() const { return m_value; }

    /// Whether the handle belongs to a started call, whose low eight bits are never 0.
    bool isValid() const { return quint8(m_value) != 0; }

    /// The valid handle that follows this one.
    SenderHandle next() const
    {
        const SenderHandle following(quint16(m_value + 1));
        return following.isValid() ? following : following.next();
    }

    bool operator==(const SenderHandle &other) const { return m_value == other.m_value; }
    bool operator!=(const SenderHandle &other) const { return m_value != other.m_value; }

private:
    quint16 m_value = 0;
};

inline uint qHash(const SenderHandle &handle, uint seed = 0)
{
    return qHash(handle.value(), seed);
}

inline QDebug operator<<(QDebug debug, const SenderHandle &handle)
{
    const QDebugStateSaver saver(debug);
    return debug.nospace() << "SenderHandle(" << handle.value() << ')';
}

Q_DECLARE_METATYPE(SenderHandle)
