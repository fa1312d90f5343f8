#include "simulator/network/recogniser.h"

#include <QHostAddress>
#include <QNetworkProxy>

namespace sim {

Recogniser::Recogniser(quint16 port, const QByteArray &audio)
{
    QObject::connect(&m_socket, &QIODevice::readyRead, &m_socket,
                     [this] { m_reply += m_socket.readAll(); });
    m_socket.setProxy(QNetworkProxy::NoProxy);
    m_socket.connectToHost(QHostAddress::LocalHost, port);
    m_socket.write("POST / HTTP/1.1\r\nHost: localhost\r\nContent-Type: audio/L16\r\n");
    m_socket.write("Content-Length: " + QByteArray::number(audio.size()) + "\r\n\r\n" + audio);
}

QByteArray Recogniser::statusLine() const
{
    return m_reply.left(m_reply.indexOf("\r\n"));
}

QByteArray Recogniser::result() const
{
    const QByteArray headEnd = "\r\n\r\n";
    if (!m_reply.startsWith("HTTP/1.1 200") || !m_reply.contains(headEnd))
        return {};
    return m_reply.mid(m_reply.indexOf(headEnd) + headEnd.size());
}

} // namespace sim
