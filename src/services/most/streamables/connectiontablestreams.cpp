#include "services/most/streamables/connectiontablestreams.h"

namespace {

/// One pair of the table as it travels.
struct Connection
{
    quint16 id = 0;
    quint8 status = 0;
};

MostDataStream &operator>>(MostDataStream &stream, Connection &connection)
{
    return stream >> connection.id >> connection.status;
}

} // namespace

MostDataStream &operator<<(MostDataStream &stream, const QHash<quint16, quint8> &table)
{
    for (auto entry = table.cbegin(); entry != table.cend(); ++entry)
        stream << entry.key() << entry.value();
    return stream;
}

MostDataStream &operator>>(MostDataStream &stream, QHash<quint16, quint8> &table)
{
    QList<Connection> connections;
    stream >> connections;
    for (const Connection &connection : qAsConst(connections))
        table.insert(connection.id, connection.status);
    return stream;
}
