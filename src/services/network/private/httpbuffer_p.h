#pragma once

#include "services/network/private/httpbodyreader_p.h"

/// Collects a peer's message as it arrives, in a time that is linear in its size: the bytes are
/// parsed when the header has ended and when the message is taken, never in between.
class HttpBuffer
{
public:
    /// False if the header outgrows 1 MiB or the message 64 MiB; clear the buffer then.
    [[nodiscard]] bool append(const QByteArray &piece);
    void clear() { *this = {}; }

    int size() const { return m_bytes.size(); }
    /// The message as it stood when its header ended; null before that, and if it is malformed.
    const HttpData *head() const { return m_body ? &m_head : nullptr; }
    bool isComplete() const;

    /// Everything that has arrived, parsed. The buffer is empty afterwards.
    HttpData take();

private:
    bool appendToHeader(const QByteArray &piece);

    QByteArray m_bytes;
    HttpData m_head;
    int m_parsedSize = 0; ///< How many of the bytes m_head was parsed from.
    std::optional<HttpBodyReader> m_body;
};
