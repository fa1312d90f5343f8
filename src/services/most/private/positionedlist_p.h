#pragma once

#include "platform/io/log.h"

#include <QList>

#include <algorithm>
#include <functional>
#include <set>

// The rules for list properties. A status names a position: 0 for the whole list, and n for the
// record at index n - 1.

namespace kiv {

constexpr int WholeList = 0;

/// Drops the last record of \a list if its \a tag, the first field on the bus, marks the end.
template<typename T>
void dropEndRecord(QList<T> &list, quint16 T::*tag)
{
    constexpr quint16 EndTag = 0xFFFF;
    if (!list.isEmpty() && list.constLast().*tag == EndTag)
        list.removeLast();
}

/// Tells which records a list holds. A status has room for thousands, too many to compare each with
/// each.
template<typename T>
class RecordSet
{
public:
    explicit RecordSet(const QList<T> &list)
        : m_list(list)
    {
        for (const T &record : m_list)
            m_fields.insert(record.fields());
    }

    bool contains(const T &record) const { return m_fields.count(record.fields()) != 0; }

private:
    const QList<T> m_list; ///< What m_fields refers to.
    std::set<decltype(m_list.first().fields())> m_fields;
};

/// Whether a status for a single position holds a record. It is an error if not, logged under the
/// \a signature of the function that took the status, if given.
template<typename T>
bool hasRecordForPosition(const QList<T> &received, const char *signature = nullptr)
{
    if (received.isEmpty()) {
        KIV_LOG(QtCriticalMsg, critical)
            << (signature ? signature : Q_FUNC_INFO) << "posX is set but data is empty.";
    }
    return !received.isEmpty();
}

/// Takes a status into \a held, and returns whether that changed. Records that are \a equal leave
/// it as it is, and so does a position beyond its end. An error is logged under \a signature.
template<typename T, typename Equal = std::equal_to<T>>
bool mergeInto(QList<T> &held, int position, const QList<T> &received, Equal equal = {},
               const char *signature = nullptr)
{
    if (position == WholeList) {
        if (std::equal(held.cbegin(), held.cend(), received.cbegin(), received.cend(), equal))
            return false;
        held = received;
        return true;
    }

    const int index = position - 1;
    if (!hasRecordForPosition(received, signature) || index < 0 || index >= held.size()
        || equal(held.at(index), received.first())) {
        return false;
    }
    held[index] = received.first();
    return true;
}

} // namespace kiv
