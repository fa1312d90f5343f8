#pragma once

#include <QByteArrayList>

namespace sim {

/// What a simulated server sends, and how. Positions count bytes of the whole reply: from its
/// start or, if negative, from its end.
struct Reply
{
    enum Ending { KeepOpen, Close, Reset };

    /// \a headers are whole lines without their line end, as in "Audio-ID: 1".
    static Reply ok(const QByteArray &body = {}, const QByteArrayList &headers = {});
    static Reply status(int code, const QByteArray &body = {}, const QByteArrayList &headers = {});
    static Reply chunked(const QByteArray &body, int chunkSize, const QByteArrayList &headers = {});
    static Reply raw(const QByteArray &bytes);

    /// Pauses for a moment at the position.
    Reply splitAt(int position) const;
    /// Stops at the position until Backend::resume().
    Reply stalledAt(int position) const;
    /// Closes the connection at the position.
    Reply cutAt(int position) const;
    /// Resets the connection at the position.
    Reply resetAt(int position) const;
    /// Closes the connection right behind the last byte.
    Reply thenClose() const { return cutAt(bytes.size()); }

    QByteArray bytes;
    int pausePosition = -1; ///< None if negative.
    bool stalls = false;
    Ending ending = KeepOpen;
};

} // namespace sim
