#pragma once

#include "simulator/dsi/dsicomponent.h"

#include <QByteArrayList>

namespace sim {

/// The component that keeps the settings, and delivers them to each client that logs in. It starts
/// with none.
class PersistencyComponent : public DsiComponent
{
public:
    explicit PersistencyComponent(DsiNetwork &network);

    /// Asks the clients for their settings, as the head unit does before it powers down.
    void collect();

    /// What is stored: the data of each pack.
    const QByteArrayList &records() const { return m_records; }
    void setRecords(const QByteArrayList &records) { m_records = records; }

private:
    void receive(const DsiMessage &message) override;
    QByteArray delivery() const;
    void store(CDSIIStream request);

    QByteArrayList m_records;
};

} // namespace sim
