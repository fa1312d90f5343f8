#pragma once

#include "simulator/most/functionblock.h"

#include <QMap>

namespace sim {

/// A media source with one ready device. Every query yields all of its items, whatever the filter
/// asks for, so a client has to page through them.
class AuxInBlock : public FunctionBlock
{
public:
    struct Item
    {
        QByteArray id;
        QString name;
    };

    AuxInBlock(MostBus &bus, quint8 instanceId);

    void setItems(QVector<Item> items) { m_items = std::move(items); }
    void setDeviceReady(bool ready);

    int openSessions() const { return m_sessions.size(); }
    int pagesSent() const { return m_pagesSent; }

private:
    /// A session has at most one query, which goes by the session's id.
    struct Session
    {
        quint8 controller = 0;
        bool queried = false;
        QByteArray resultMask = {};
        QByteArray idMask = {};
    };

    void handleCall(Call &call) override;
    void openSession(Call &call);
    void closeSession(Call &call);
    void querySession(Call &call);
    void querySessionData(Call &call);
    void publishSessions();

    QVector<Item> m_items;
    QMap<quint16, Session> m_sessions;
    quint16 m_lastSessionId = 0;
    int m_pagesSent = 0;
};

} // namespace sim
