#include "services/most/dummcontroller.h"

#include "services/most/private/positionedlist_p.h"
#include "services/most/streamables/recordstreams_p.h"
#include "services/private/recordprinter_p.h"

namespace {

constexpr MostBlock Block = {0xDD, 1};

enum FunctionId : quint16 { ProxyCredentials = 0xD33 };

} // namespace

DummController::DummController()
    : AbstractMostController(Block.fblockId, Block.instanceId, false, 0, 0)
{
    kiv::registerMostRecord<Credentials>("DummController::Credentials");
    addMostProperty(ProxyCredentials, "proxyCredentials");

    connect(this, SIGNAL(connected(quint16)), SLOT(enableNotifications()));
    connect(this, SIGNAL(proxyCredentialsChanged(quint16,QList<DummController::Credentials>)),
                         SLOT(updateProxyCredentials(quint16,QList<DummController::Credentials>)));
}

DummController::Credentials DummController::proxyCredentials(quint8 proxyId) const
{
    return m_credentials.value(proxyId);
}

void DummController::enableNotifications()
{
    setNotificationEnabled(ProxyCredentials, true);
}

void DummController::updateProxyCredentials(quint16 pos, const QList<Credentials> &dataList)
{
    if (pos == kiv::WholeList)
        m_credentials.clear();
    for (const Credentials &credentials : dataList)
        m_credentials.insert(credentials.proxyId, credentials);
}

MostDataStream &operator<<(MostDataStream &stream, const DummController::Credentials &credentials)
{
    return kiv::writeFields(stream, credentials.fields());
}

MostDataStream &operator>>(MostDataStream &stream, DummController::Credentials &credentials)
{
    return kiv::readFields(stream, credentials.fields());
}

QDebug &operator<<(QDebug &debug, const DummController::Credentials &credentials)
{
    return kiv::RecordPrinter(debug, "DummController::Credentials", kiv::RecordPrinter::Blanks)
        .field("proxyId", credentials.proxyId)
        .field("port", credentials.port)
        .field("ipAddress", credentials.ipAddress)
        .field("userName", credentials.userName)
        .end();
}
