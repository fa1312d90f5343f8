#include "services/servicefactory.h"

#include "platform/io/log.h"

#include <QHash>
#include <QPointer>
#include <QReadWriteLock>

namespace {

struct Watcher
{
    QPointer<QObject> receiver;
    QByteArray method;

    void invoke() const
    {
        if (receiver)
            QMetaObject::invokeMethod(receiver, method.constData(), Qt::AutoConnection);
    }
};

class ServiceFactoryPrivate
{
public:
    virtual ~ServiceFactoryPrivate();

    // Guarded, because a registered object may also be the Qt child of another object.
    QHash<QByteArray, QPointer<QObject>> instances;
    QReadWriteLock lock;
    QHash<QByteArray, QList<Watcher>> watchers;
};

ServiceFactoryPrivate::~ServiceFactoryPrivate()
{
    QWriteLocker locker(&lock);
    const auto objects = std::exchange(instances, {});
    watchers.clear();
    locker.unlock();

    for (const QPointer<QObject> &object : objects)
        delete object.data();
}

Q_GLOBAL_STATIC(ServiceFactoryPrivate, registry)

QByteArray methodName(const QByteArray &member)
{
    const int parenthesis = member.indexOf('(');
    const bool hasCode = member.startsWith('1') || member.startsWith('2');
    return hasCode && parenthesis >= 0 ? member.mid(1, parenthesis - 1) : member;
}

} // namespace

void ServiceFactory::registerInstance(QObject *object)
{
    ServiceFactoryPrivate *d = registry();
    if (!d || !object)
        return;

    const QByteArray className = object->metaObject()->className();
    QWriteLocker locker(&d->lock);
    if (d->instances.value(className)) {
        locker.unlock();
        kivWarning() << "instance of" << className << "is already registered";
        return;
    }
    d->instances.insert(className, object);
    const QList<Watcher> watchers = d->watchers.take(className);
    locker.unlock();

    for (const Watcher &watcher : watchers)
        watcher.invoke();
}

void ServiceFactory::unregisterInstance(QObject *object)
{
    ServiceFactoryPrivate *d = registry();
    if (!d || !object)
        return;

    const QWriteLocker locker(&d->lock);
    const auto entry = std::find(d->instances.begin(), d->instances.end(), object);
    if (entry != d->instances.end())
        d->instances.erase(entry);
}

void ServiceFactory::watchForService(const QByteArray &className, QObject *receiver,
                                     const char *member)
{
    ServiceFactoryPrivate *d = registry();
    const Watcher watcher{receiver, methodName(member)};
    if (!d || !receiver || watcher.method.isEmpty() || className.isEmpty())
        return;

    QWriteLocker locker(&d->lock);
    if (!d->instances.value(className)) {
        d->watchers[className].append(watcher);
        return;
    }
    locker.unlock();
    watcher.invoke();
}

QObject *ServiceFactory::instanceOf(const QByteArray &className)
{
    ServiceFactoryPrivate *d = registry();
    if (!d)
        return nullptr;

    const QReadLocker locker(&d->lock);
    return d->instances.value(className);
}
