#pragma once

#include "platform/dsi/dsiservicemanager.h"
#include "simulator/dsi/dsicomponent.h"

#include <QStringList>

namespace test {

/// A message as DsiPeer reports it. \a payload is spelled as for test::bytes().
QString dsiMessage(quint32 type, quint32 id, const QByteArray &payload = {});
QString dsiRequest(quint32 id, const QByteArray &payload = {});
QString dsiSubscription(quint32 id);

/// A component that only does what the test says. Payloads are spelled as for test::bytes(), and
/// each call returns when the library has dealt with it.
class DsiPeer : public sim::DsiComponent
{
public:
    using DsiComponent::DsiComponent;

    /// Adds \a party to the DsiServiceManager, and lets it connect.
    void attach(DsiParty &party);

    /// Answers \a request.
    void answer(const DsiMessage &request, quint32 id, const QByteArray &payload = {},
                DSI::ResultType result = DSI::RESULT_OK);
    /// Tells every client, unasked.
    void tell(quint32 id, const QByteArray &payload = {}, DSI::ResultType result = DSI::RESULT_OK);
    /// Tells every proper beginning of \a payload, the shortest first.
    void tellEveryCut(quint32 id, const QByteArray &payload);
    /// Asks the library's server.
    void ask(quint32 type, quint32 id, const QByteArray &payload = {});

    /// Like tell() and ask(), but they return at once: the framework's thread deals with the
    /// message while the test goes on, which is how a test makes the two threads meet.
    void tellAtOnce(quint32 id, const QByteArray &payload = {});
    void askAtOnce(quint32 type, quint32 id, const QByteArray &payload = {});

    /// The messages since the last call.
    QStringList takeMessages();
    DsiMessage lastMessage();

private:
    void receive(const DsiMessage &message) override;

    QStringList m_messages;
    DsiMessage m_lastMessage;
};

} // namespace test
