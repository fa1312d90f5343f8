#pragma once

#include "services/persistency/persistency.h"

/// The backend interface of Persistency. On its own it keeps nothing, and is never ready.
class PersistencyPrivate
{
public:
    virtual ~PersistencyPrivate() = default;

    virtual void initialize(Persistency::Namespace) {}
    virtual void store(Persistency::Setting, const QJsonValue &) {}
    virtual QByteArray fetchRaw(Persistency::Setting) { return {}; }
    virtual QJsonValue fetch(Persistency::Setting) { return {}; }
    virtual bool isReady() { return false; }
    virtual int drivingMode() const { return 0; }

    Persistency *q_ptr = nullptr;
};
