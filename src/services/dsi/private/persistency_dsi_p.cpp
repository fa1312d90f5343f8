#include "services/dsi/private/persistency_dsi_p.h"

#include "platform/io/log.h"
#include "services/dsi/private/dsimembership_p.h"

#include <QJsonDocument>

using namespace DSYSPersistency;
using namespace DSYSPersistencyTypes;

namespace {

constexpr quint8 NoSetting = 255;
constexpr quint16 RecordVersion = 1;

/// A stored record is the setting's number in one byte, then its object as compact JSON.
Pack packOf(quint32 number, Persistency::Setting setting, const QJsonValue &value)
{
    CQZByteStream record;
    record << quint8(setting);
    record.write(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));

    Pack pack;
    pack.number = number;
    pack.scope = SCOPE_VEHICLE;
    pack.version = RecordVersion;
    pack.data = CQZBuffer(record);
    return pack;
}

} // namespace

PersistencyDsiPrivate::PersistencyDsiPrivate()
    : CDSYSPersistencyDSIProxy("Persistency")
{
    kiv::joinDsi(this);
}

PersistencyDsiPrivate::~PersistencyDsiPrivate()
{
    kiv::leaveDsi(this);
}

void PersistencyDsiPrivate::store(Persistency::Setting setting, const QJsonValue &value)
{
    const QMutexLocker locker(&m_mutex);
    if (m_cache.value(setting) != value)
        m_cache.insert(setting, value);
}

QJsonValue PersistencyDsiPrivate::fetch(Persistency::Setting setting)
{
    const QMutexLocker locker(&m_mutex);
    return m_cache.value(setting);
}

bool PersistencyDsiPrivate::isReady()
{
    const QMutexLocker locker(&m_mutex);
    return m_ready;
}

void PersistencyDsiPrivate::componentConnected()
{
    // The list is never cleared: the component gets the ids once more with each new login.
    m_loginIds << UPD_ID_informationReceiveData << UPD_ID_informationReceiveSignal;
    QMetaObject::invokeMethod(this, "connected", Qt::QueuedConnection);
    m_loginHandle = registerLogin(m_loginIds, "Speech", "kivSpeech");
}

void PersistencyDsiPrivate::componentDisconnected()
{
    unregisterLogin(std::exchange(m_loginHandle, 0));
}

void PersistencyDsiPrivate::registerLoginFailed(DSI::ResultType result)
{
    kivWarning() << "Error type:" << DSI::toString(result);
    QMetaObject::invokeMethod(this, "registerFailed", Qt::QueuedConnection);
}

void PersistencyDsiPrivate::responseInvalid(UpdateIdEnum id)
{
    kivWarning() << "Update enum id:" << id;
}

void PersistencyDsiPrivate::informationReceiveData(unsigned int, EScope scope,
                                                   const TQZVector<Pack> &packs)
{
    kivDebug() << scope;
    QMutexLocker locker(&m_mutex);
    // After the first delivery, the cache is newer than what the component holds.
    if (m_ready)
        return;

    for (const Pack &pack : packs)
        cacheRecord(pack.data.bytes(), Q_FUNC_INFO);
    m_ready = true;
    locker.unlock();
    QMetaObject::invokeMethod(q_ptr, "ready", Qt::QueuedConnection);
}

void PersistencyDsiPrivate::informationReceiveSignal(unsigned int handle, EScope scope,
                                                     ESignal signal)
{
    kivDebug() << handle << scope << signal;
    if (signal == SIGNAL_STORE || signal == SIGNAL_CLEAR)
        requestStore(handle, scope, signal);
}

void PersistencyDsiPrivate::requestStoreDataFailed(DSI::ResultType result)
{
    kivWarning() << "Result type:" << DSI::toString(result);
    QMetaObject::invokeMethod(this, "storeDataFailed", Qt::QueuedConnection);
}

/// Needs m_mutex to be held. Logs under the \a signature of the delivery.
void PersistencyDsiPrivate::cacheRecord(const QByteArray &record, const char *signature)
{
    if (record.size() < 2 || quint8(record.front()) == NoSetting)
        return;

    const auto setting = Persistency::Setting(quint8(record.front()));
    const QJsonValue value = QJsonDocument::fromJson(record.mid(1)).object();
    kivDebugIn(signature) << "Initial setting" << setting << "->" << value;
    m_cache.insert(setting, value);
}

void PersistencyDsiPrivate::requestStore(unsigned int handle, EScope scope, ESignal signal)
{
    kivDebug() << scope << signal << isComponentConnected() << isReady();
    // A cache that was never filled would wipe out what is stored.
    if (!isComponentConnected() || !isReady())
        return;

    requestStoreData(handle, SCOPE_VEHICLE,
                     signal == SIGNAL_STORE ? packedCache(Q_FUNC_INFO) : TQZVector<Pack>());
}

/// Logs each record under the \a signature of the request to store.
TQZVector<Pack> PersistencyDsiPrivate::packedCache(const char *signature)
{
    const QMutexLocker locker(&m_mutex);
    TQZVector<Pack> packs;
    for (auto entry = m_cache.cbegin(); entry != m_cache.cend(); ++entry) {
        kivDebugIn(signature) << entry.key() << entry.value();
        packs.append(packOf(quint32(packs.size()) + 1, entry.key(), entry.value()));
    }
    return packs;
}
