#pragma once

#include "services/network/private/httpbodyreader_p.h"

/// Collects a peer's message as it arrives, in a time that is linear in its size: the header is
/// parsed once, and the body grows in the array that is handed on, and is not copied at the end.
///
/// A chunked message is taken at its last chunk. What follows that up to the blank line (trailer
/// fields, or the blank line alone) belongs to it, and is passed over when it arrives later.
class HttpBuffer
{
public:
    /// False if the header or a trailer outgrows 1 MiB, or the message 64 MiB; reset() then.
    [[nodiscard]] bool append(const QByteArray &piece);
    /// Forgets the message so far. The end of a taken message is still passed over: it comes on
    /// the same connection, and may come after the next request has been sent.
    void clear();
    /// Forgets everything, as for a new connection.
    void reset() { *this = {}; }

    int size() const { return m_size; }
    /// The message so far; null before its header has ended, and if that is malformed.
    const HttpData *head() const { return m_body ? &m_message : nullptr; }
    bool isComplete() const;

    /// The message, once it isComplete(). The buffer is empty afterwards.
    HttpData take();

private:
    bool passOverTrailer(const QByteArray &piece);
    bool appendToHeader(const QByteArray &piece);

    QByteArray m_unparsed; ///< What has arrived, until the header ends.
    HttpData m_message;
    int m_size = 0;
    std::optional<HttpBodyReader> m_body;
    std::optional<ChunkReader> m_trailer; ///< Of the message taken last, until its blank line.
    int m_trailerSize = 0;
};
