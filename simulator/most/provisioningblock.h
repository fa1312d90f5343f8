#pragma once

#include "simulator/most/functionblock.h"

#include <QMap>

namespace sim {

/// Tells the provisioning of the online speech service. It is silent until it has been given some.
class ProvisioningBlock : public FunctionBlock
{
public:
    explicit ProvisioningBlock(MostBus &bus);

    /// Activates the three services at these URLs, in one update.
    void provision(const QString &url, const QString &poiUrl, const QString &msgUrl);
    void setThirdPartyActive(bool active);
    /// Changes a single entry, such as "active".
    void setEntry(const QString &key, const QString &value);

private:
    void publish();

    QMap<QString, QString> m_entries;
};

} // namespace sim
