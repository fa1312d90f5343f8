#pragma once

#include "services/export.h"

#include <QObject>

/// The process-wide registry through which the services find each other.
///
/// It holds one object per class, under the name of the object's most derived class, and deletes
/// what is still registered when the library is unloaded. Every operation is thread-safe.
class KIV_SERVICES_EXPORT ServiceFactory
{
public:
    ServiceFactory() = delete;

    /// Takes \a object over and calls those who wait for its class. A second object of a class is
    /// refused with a warning, and stays the caller's.
    static void registerInstance(QObject *object);

    /// Gives \a object back to the caller without deleting it.
    static void unregisterInstance(QObject *object);

    /// Invokes \a member, which takes no arguments, on \a receiver once the class is registered:
    /// at once if it is already. \a member is a SLOT() or SIGNAL() string, or a bare method name.
    static void watchForService(const QByteArray &className, QObject *receiver, const char *member);

    template<typename T>
    static void watchForService(QObject *receiver, const char *member)
    {
        watchForService(T::staticMetaObject.className(), receiver, member);
    }

    /// The registered object of the class, or null.
    static QObject *instanceOf(const QByteArray &className);

    template<typename T, typename = std::enable_if_t<std::is_base_of_v<QObject, T>>>
    static T *instanceOf(T * = nullptr)
    {
        return qobject_cast<T *>(instanceOf(T::staticMetaObject.className()));
    }
};
