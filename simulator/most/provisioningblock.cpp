#include "simulator/most/provisioningblock.h"

namespace sim {

namespace {

enum FunctionId : quint16 { PortalAccessData = 0xC50 };

} // namespace

ProvisioningBlock::ProvisioningBlock(MostBus &bus)
    : FunctionBlock(bus, {0xDD, 3})
{
}

void ProvisioningBlock::provision(const QString &url, const QString &poiUrl, const QString &msgUrl)
{
    m_entries.insert({
        {"active", "1"},
        {"url", url},
        {"poi_active", "1"},
        {"poi_providername", poiUrl},
        {"msg_active", "1"},
        {"msg_providername", msgUrl},
    });
    publish();
}

void ProvisioningBlock::setThirdPartyActive(bool active)
{
    setEntry("third_party_alexa", active ? "1" : "0");
}

void ProvisioningBlock::setEntry(const QString &key, const QString &value)
{
    m_entries.insert(key, value);
    publish();
}

void ProvisioningBlock::publish()
{
    constexpr quint16 AllRecords = 0;
    constexpr quint8 AllFields = 0;
    QByteArray payload = mostPayload(AllRecords, AllFields);
    quint16 tag = 0;
    for (auto entry = m_entries.cbegin(); entry != m_entries.cend(); ++entry)
        payload += mostPayload(++tag, QString("speech2text"), entry.key(), entry.value());
    setProperty(PortalAccessData, payload);
}

} // namespace sim
