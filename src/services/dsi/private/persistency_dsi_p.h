#pragma once

#include "platform/dsi/persistencyproxy.h"
#include "services/private/persistency_p.h"

#include <QMap>
#include <QMutex>

/// Backs Persistency with a cache. The persistency component fills it once, after the login, and
/// collects all of it whenever it likes.
class PersistencyDsiPrivate final : public QObject,
                                    public PersistencyPrivate,
                                    public CDSYSPersistencyDSIProxy
{
    Q_OBJECT

public:
    PersistencyDsiPrivate();
    ~PersistencyDsiPrivate() override;

    void store(Persistency::Setting setting, const QJsonValue &value) override;
    QJsonValue fetch(Persistency::Setting setting) override;
    bool isReady() override;

Q_SIGNALS:
    void connected();
    void registerFailed();
    void storeDataFailed();

private:
    void componentConnected() override;
    void componentDisconnected() override;
    void registerLoginFailed(DSI::ResultType result) override;
    void responseInvalid(DSYSPersistency::UpdateIdEnum id) override;
    void informationReceiveData(unsigned int handle, DSYSPersistencyTypes::EScope scope,
                                const TQZVector<DSYSPersistency::Pack> &packs) override;
    void informationReceiveSignal(unsigned int handle, DSYSPersistencyTypes::EScope scope,
                                  DSYSPersistencyTypes::ESignal signal) override;
    void requestStoreDataFailed(DSI::ResultType result) override;

    void cacheRecord(const QByteArray &record, const char *signature);
    void requestStore(unsigned int handle, DSYSPersistencyTypes::EScope scope,
                      DSYSPersistencyTypes::ESignal signal);
    TQZVector<DSYSPersistency::Pack> packedCache(const char *signature);

    // Only the framework's thread uses these.
    TQZVector<DSYSPersistency::UpdateIdEnum> m_loginIds;
    int m_loginHandle = 0;

    QMutex m_mutex; ///< Guards all that follows.
    bool m_ready = false;
    QMap<Persistency::Setting, QJsonValue> m_cache;
};
