#include "simulator/most/credentialsblock.h"

namespace sim {

namespace {

enum FunctionId : quint16 { ProxyCredentials = 0xD33 };

} // namespace

CredentialsBlock::CredentialsBlock(MostBus &bus)
    : FunctionBlock(bus, {0xDD, 1})
{
}

void CredentialsBlock::setProxy(const QString &address, quint16 port, const QString &userName,
                                const QString &password)
{
    constexpr quint16 WholeList = 0;
    setProperty(ProxyCredentials,
                mostPayload(WholeList, ProxyId, port, address, userName, password));
}

} // namespace sim
