#include "services/metatype.h"

#include <QMutex>
#include <QVector>

namespace {

/// The meta-types that the library has registered first. Unregistered, a type also loses its
/// aliases, and a later registration under its name gets the functions of the library as it is
/// loaded then.
class MetaTypes
{
public:
    ~MetaTypes()
    {
        for (const int metaTypeId : qAsConst(m_metaTypeIds))
            QMetaType::unregisterType(metaTypeId);
    }

    void add(int metaTypeId)
    {
        const QMutexLocker locker(&m_mutex);
        m_metaTypeIds.append(metaTypeId);
    }

private:
    QMutex m_mutex;
    QVector<int> m_metaTypeIds;
};

Q_GLOBAL_STATIC(MetaTypes, metaTypes)

} // namespace

namespace kiv {

void forgetMetaTypeAtUnload(int metaTypeId)
{
    if (MetaTypes *types = metaTypes())
        types->add(metaTypeId);
}

} // namespace kiv
