#pragma once

#include "platform/dsi/dsitransport.h"
#include "platform/dsi/dsivalues.h"

#include <QtEndian>

class CDSIClient;

/// Writes a DSI message.
///
/// Numbers are little-endian and start at a multiple of their size; a bool takes 32 bits. A string
/// is a 32-bit length that counts the final NUL, the bytes and the NUL; the null string is the
/// length 0 alone. A buffer and a vector are a 32-bit count and their elements.
class KIV_PLATFORM_EXPORT CDSIOStream
{
public:
    /// A request of \a client. The stream is in its error state if that is not connected.
    CDSIOStream(const CDSIClient &client, DSI::RequestType type, DSI::Command command, quint32 id);
    /// Any other message; what is written is appended to its payload.
    explicit CDSIOStream(DsiMessage message = {});

    const DsiMessage &message() const { return m_message; }
    bool hasError() const { return m_error; }

    template<typename T, typename = std::enable_if_t<std::is_integral_v<T>>>
    CDSIOStream &operator<<(T value)
    {
        qToLittleEndian(value, extend(sizeof(T)));
        return *this;
    }
    CDSIOStream &operator<<(bool value);
    CDSIOStream &operator<<(const CQZString &string);
    CDSIOStream &operator<<(const CQZBuffer &buffer);
    CDSIOStream &operator<<(const char *) = delete; // It would be taken for a bool.

    template<typename T>
    CDSIOStream &operator<<(const TQZVector<T> &vector)
    {
        *this << qint32(vector.size());
        for (const T &element : vector)
            *this << element;
        return *this;
    }

    /// Sends the message under \a handle; a request without one gets a new one. Returns the
    /// handle that the answer will carry, or DSI::NoHandle if nothing was sent.
    int send(int handle = DSI::NoHandle);

private:
    char *extend(int size);

    DsiMessage m_message;
    bool m_error = false;
};
