#include "simulator/network/portrange.h"

#include <QNetworkProxy>
#include <QRandomGenerator>

namespace sim {
namespace {

// A block is the port that is listened on to claim it, the range, and the spare port.
constexpr int RangeSize = 16;
constexpr int BlockSize = RangeSize + 2;
constexpr int FirstPort = 20000;
constexpr int BlockCount = 600;

bool listen(QTcpServer &server, int port)
{
    server.setProxy(QNetworkProxy::NoProxy);
    return server.listen(QHostAddress::LocalHost, port);
}

bool areFree(int first, int last)
{
    for (int port = first; port <= last; ++port) {
        QTcpServer probe;
        if (!listen(probe, port))
            return false;
    }
    return true;
}

} // namespace

PortRange::PortRange()
{
    const int start = QRandomGenerator::system()->bounded(BlockCount);
    for (int i = 0; i < BlockCount; ++i) {
        if (listen(m_claim, FirstPort + (start + i) % BlockCount * BlockSize)
            && areFree(low(), spare())) {
            return;
        }
        m_claim.close();
    }
    qFatal("No range of local ports is free");
}

quint16 PortRange::low() const
{
    return m_claim.serverPort() + 1;
}

quint16 PortRange::high() const
{
    return m_claim.serverPort() + RangeSize;
}

quint16 PortRange::spare() const
{
    return high() + 1;
}

} // namespace sim
