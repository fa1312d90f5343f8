#pragma once

#include <QByteArrayList>

#include <optional>

namespace sim {

/// An HTTP request as a simulated server has received it.
struct Request
{
    /// The request whose header \a bytes begin with, without its body; none before the blank line.
    static std::optional<Request> peekHead(const QByteArray &bytes);
    /// Takes a whole request off the front of \a bytes, if there is one.
    static std::optional<Request> takeFrom(QByteArray &bytes);

    /// The values of the header \a name, in whatever case it is spelled.
    QByteArrayList headers(const QByteArray &name) const;
    QByteArray header(const QByteArray &name) const { return headers(name).value(0); }
    /// The target without its query.
    QByteArray path() const { return target.split('?').constFirst(); }

    QByteArray method;
    QByteArray target;
    QByteArray head;        ///< Byte for byte, with the blank line.
    QByteArray rawBody;     ///< Byte for byte.
    QByteArray body;        ///< De-chunked.
    int connection = 0;     ///< Which of the server's connections brought it, counted from 1.
    quint16 sourcePort = 0; ///< The port of the server's peer.
};

} // namespace sim
