#pragma once

#include "simulator/most/functionblock.h"

namespace sim {

/// Tells where the proxy is, and how to log in to it. It is silent until it has been given one.
class CredentialsBlock : public FunctionBlock
{
public:
    static constexpr quint8 ProxyId = 1;

    explicit CredentialsBlock(MostBus &bus);

    void setProxy(const QString &address, quint16 port, const QString &userName,
                  const QString &password);
};

} // namespace sim
