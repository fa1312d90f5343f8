#include "services/most/streamables/recordstreams_p.h"

#include <QMutex>
#include <QSet>

namespace {

/// The meta-types whose operators the stream has from this library. The stream outlives the
/// library, and must not call into it once it is unloaded, nor when it is loaded elsewhere again.
class LentOperators
{
public:
    ~LentOperators()
    {
        for (const int metaTypeId : qAsConst(m_metaTypeIds))
            MostDataStream::registerStreamOperators(metaTypeId, nullptr, nullptr, false);
    }

    void add(int metaTypeId)
    {
        const QMutexLocker locker(&m_mutex);
        m_metaTypeIds.insert(metaTypeId);
    }

private:
    QMutex m_mutex;
    QSet<int> m_metaTypeIds;
};

Q_GLOBAL_STATIC(LentOperators, lentOperators)

} // namespace

namespace kiv {

void lendStreamOperators(int metaTypeId, MostDataStream::ReadFunction read,
                         MostDataStream::WriteFunction write, bool isList)
{
    if (LentOperators *lent = lentOperators())
        lent->add(metaTypeId);
    MostDataStream::registerStreamOperators(metaTypeId, read, write, isList);
}

} // namespace kiv
