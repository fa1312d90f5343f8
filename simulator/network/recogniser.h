#pragma once

#include <QTcpSocket>

namespace sim {

/// One request of the head unit's speech recogniser, which speaks plain HTTP to a local port. It
/// needs the event loop of its thread.
class Recogniser
{
public:
    /// Starts to upload the \a audio.
    Recogniser(quint16 port, const QByteArray &audio);

    /// Whether the connection has ended, with or without a reply.
    bool isFinished() const { return m_socket.state() == QAbstractSocket::UnconnectedState; }
    QByteArray statusLine() const;
    /// The body of the reply as it came; empty unless the status is 200.
    QByteArray result() const;

private:
    QByteArray m_reply;
    QTcpSocket m_socket;
};

} // namespace sim
