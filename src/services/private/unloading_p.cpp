/*
 * Keeps objects until static destruction and deletes them then, unless they have gone before.
 */
#include "services/private/unloading_p.h"

#include <QMutex>
#include <QPointer>
#include <QVector>

#include <algorithm>

namespace {

class Waiting
{
public:
    ~Waiting()
    {
        // Deleting one object may delete another in the list; its QPointer then reads null, and
        // deleting null does nothing.
        for (const QPointer<QObject> &object : std::exchange(m_objects, {}))
            delete object.data();
    }

    void add(QObject *object)
    {
        const QMutexLocker locker(&m_mutex);
        const auto isGone = [](const QPointer<QObject> &waiting) { return waiting.isNull(); };
        // Drops entries whose objects are gone, so the list does not keep growing.
        m_objects.erase(std::remove_if(m_objects.begin(), m_objects.end(), isGone),
                        m_objects.end());
        m_objects.append(object);
    }

private:
    QMutex m_mutex;
    QVector<QPointer<QObject>> m_objects;
};

Q_GLOBAL_STATIC(Waiting, waiting)

} // namespace

namespace kiv {

void deleteAtUnload(QObject *object)
{
    // The accessor returns null once the list has been destroyed; a latecomer is then deleted at
    // once, so the caller must not use it afterwards.
    if (Waiting *objects = waiting())
        objects->add(object);
    else
        delete object;
}

} // namespace kiv
