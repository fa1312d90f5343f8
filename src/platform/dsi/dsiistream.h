#pragma once

#include "platform/dsi/dsitransport.h"
#include "platform/dsi/dsivalues.h"

#include <QtEndian>

/// Reads a received DSI message, whose layout is described at CDSIOStream.
///
/// A read past the end sets the error state, in which every read yields 0 or an empty value.
class KIV_PLATFORM_EXPORT CDSIIStream
{
public:
    explicit CDSIIStream(DsiMessage message);

    DSI::ResultType result() const { return DSI::ResultType(m_message.type); }
    /// The id of the request, response or attribute.
    quint32 id() const { return m_message.id; }
    /// The handle of the request that is answered.
    int handle() const { return m_message.handle; }
    bool hasError() const { return m_error; }

    template<typename T, typename = std::enable_if_t<std::is_integral_v<T>>>
    CDSIIStream &operator>>(T &value)
    {
        const char *bytes = take(sizeof(T), sizeof(T));
        value = bytes ? qFromLittleEndian<T>(bytes) : T(0);
        return *this;
    }
    CDSIIStream &operator>>(bool &value);
    CDSIIStream &operator>>(CQZString &string);
    CDSIIStream &operator>>(CQZBuffer &buffer);

    template<typename T>
    CDSIIStream &operator>>(TQZVector<T> &vector)
    {
        vector.clear();
        return readCounted([&] {
            T element{};
            *this >> element;
            vector.append(element);
        });
    }

    /// Reads a signed count and calls \a readElement that often, but never again after an
    /// element that was cut short: a false count cannot outlast the message.
    template<typename Reader>
    CDSIIStream &readCounted(Reader readElement)
    {
        qint32 count = 0;
        *this >> count;
        for (; count > 0 && m_position < m_message.payload.size(); --count)
            readElement();
        m_error = m_error || count > 0;
        return *this;
    }

private:
    const char *take(quint32 size, int alignment);

    DsiMessage m_message;
    int m_position = 0;
    bool m_error = false;
};
