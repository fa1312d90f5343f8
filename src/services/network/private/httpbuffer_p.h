#pragma once

#include "services/network/private/httpbodyreader_p.h"

/// Collects a peer's message as it arrives, in a time that is linear in its size: the header is
/// parsed once, and the body grows in the array that is handed on, and is not copied at the end.
class HttpBuffer
{
public:
    /// False if the header outgrows 1 MiB or the message 64 MiB; clear the buffer then.
    [[nodiscard]] bool append(const QByteArray &piece);
    void clear() { *this = {}; }

    int size() const { return m_size; }
    /// The message so far; null before its header has ended, and if that is malformed.
    const HttpData *head() const { return m_body ? &m_message : nullptr; }
    bool isComplete() const;

    /// The message, once it isComplete(). The buffer is empty afterwards.
    HttpData take();

private:
    bool appendToHeader(const QByteArray &piece);

    QByteArray m_unparsed; ///< What has arrived, until the header ends.
    HttpData m_message;
    int m_size = 0;
    std::optional<HttpBodyReader> m_body;
};
