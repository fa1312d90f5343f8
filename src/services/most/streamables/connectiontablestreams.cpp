#include "services/most/streamables/connectiontablestreams.h"

MostDataStream &operator<<(MostDataStream &stream, const QHash<quint16, quint8> &table)
{
    for (auto entry = table.cbegin(); entry != table.cend(); ++entry)
        stream << entry.key() << entry.value();
    return stream;
}

MostDataStream &operator>>(MostDataStream &stream, QHash<quint16, quint8> &table)
{
    while (!stream.atEnd()) {
        quint16 id = 0;
        quint8 status = 0;
        stream >> id >> status;
        table.insert(id, status);
    }
    return stream;
}
