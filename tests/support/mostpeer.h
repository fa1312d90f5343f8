#pragma once

#include "platform/most/mostservicemanager.h"
#include "simulator/most/functionblock.h"

#include <QStringList>

#include <functional>

namespace test {

/// A request as MostPeer reports it. \a payload is spelled as for test::bytes().
QString mostRequest(quint16 functionId, quint8 opType, const QByteArray &payload = {});
/// The request that subscribes to a property.
QString mostSubscription(quint16 functionId);

/// A function block that only does what the test says. Payloads are spelled as for
/// test::bytes(), and each call returns when the library has dealt with it.
class MostPeer : public sim::FunctionBlock
{
public:
    using FunctionBlock::FunctionBlock;

    /// Adds \a controller to the MostServiceManager, and lets it connect.
    void attach(AbstractMostController &controller);

    void put(quint16 functionId, Most::OpType opType, const QByteArray &payload);
    void status(quint16 functionId, const QByteArray &payload);
    /// Puts every proper beginning of \a payload on the bus, the shortest first.
    void putEveryCut(quint16 functionId, Most::OpType opType, const QByteArray &payload);
    /// The same, and after each cut asks \a fault what the library got wrong, if anything.
    /// Returns the first answer that is not empty, with the size of its cut; or nothing.
    QString putEveryCut(quint16 functionId, Most::OpType opType, const QByteArray &payload,
                        const std::function<QString()> &fault);

    /// The requests since the last call.
    QStringList takeRequests();

private:
    void receive(const MostMessage &request) override;

    QStringList m_requests;
};

} // namespace test
