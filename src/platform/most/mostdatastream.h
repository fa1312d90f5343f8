#pragma once

#include "platform/export.h"

#include <QByteArray>
#include <QList>

class QBitArray;
class QVariant;

/// Reads and writes the payload of a MOST message.
///
/// Numbers are big-endian. A string is a coding byte, the text and a terminator, and is written
/// in UTF-8. A read past the end yields 0 or an empty value, leaves the stream at its end and
/// sets the status ReadPastEnd: what was read is not whole.
class KIV_PLATFORM_EXPORT MostDataStream
{
public:
    using ReadFunction = void (*)(MostDataStream &, void *);
    using WriteFunction = void (*)(MostDataStream &, const void *);

    /// From the least to the worst.
    enum Status : quint8 {
        Ok,
        /// A list has left out its last record, which the payload cut inside its fields. The
        /// records before it are whole.
        CutRecordDropped,
        /// A read asked for more than was left.
        ReadPastEnd,
    };

    /// Reads \a data from its start. Whatever is written is appended to it.
    explicit MostDataStream(QByteArray data = {});

    const QByteArray &data() const { return m_data; }
    int bytesLeft() const { return m_data.size() - m_position; }
    bool atEnd() const { return bytesLeft() == 0; }
    Status status() const { return m_status; }
    /// Sets \a status unless a worse one is set.
    void setStatus(Status status);
    void resetStatus() { m_status = Ok; }

    MostDataStream &operator<<(quint8 value);
    MostDataStream &operator<<(quint16 value);
    MostDataStream &operator<<(quint32 value);
    MostDataStream &operator<<(quint64 value);
    MostDataStream &operator<<(const QString &text);
    /// Writes whole bytes without a count, the byte with bits 0 to 7 last.
    MostDataStream &operator<<(const QBitArray &bits);
    /// Writes the value with the operator of its type, or warns if none is registered.
    MostDataStream &operator<<(const QVariant &value);

    MostDataStream &operator>>(quint8 &value);
    MostDataStream &operator>>(quint16 &value);
    MostDataStream &operator>>(quint32 &value);
    MostDataStream &operator>>(quint64 &value);
    MostDataStream &operator>>(QString &text);
    /// Reads the count of the bytes, then these, the byte with bits 0 to 7 last. The writer above
    /// leaves the count to its caller.
    MostDataStream &operator>>(QBitArray &bits);
    /// Reads a value of the type that \a value holds, or warns if no operator is registered.
    MostDataStream &operator>>(QVariant &value);

    /// The next \a count bytes; none if fewer are left.
    QByteArray readRawData(int count);
    QByteArray readAll();
    void writeRawData(const char *bytes, int count);
    void writeAll(const QByteArray &bytes);

    /// Lets a meta-type travel in requests and signals. A list runs to the end of the payload.
    /// Numbers, bool, QString, QByteArray, SenderHandle and MostShortByteStream are built in.
    /// Null functions take the operators back, as a library must before it is unloaded.
    /// Thread-safe.
    static void registerStreamOperators(int metaTypeId, ReadFunction read, WriteFunction write,
                                        bool isList);
    static bool hasStreamOperators(int metaTypeId);
    static bool isListType(int metaTypeId);

private:
    QByteArray m_data;
    int m_position = 0;
    Status m_status = Ok;
};

/// A list is its records back to back, without a count.
template<typename T>
MostDataStream &operator<<(MostDataStream &stream, const QList<T> &list)
{
    for (const T &record : list)
        stream << record;
    return stream;
}

/// Appends records until the payload ends. A last record that the payload cuts inside its fields
/// is no record: it is left out, and the status says so.
template<typename T>
MostDataStream &operator>>(MostDataStream &stream, QList<T> &list)
{
    // A read past the end leaves the stream at its end.
    while (!stream.atEnd()) {
        T record{};
        stream >> record;
        if (stream.status() == MostDataStream::ReadPastEnd) {
            stream.resetStatus();
            stream.setStatus(MostDataStream::CutRecordDropped);
        } else {
            list.append(std::move(record));
        }
    }
    return stream;
}

/// Adapts the stream operators of \a T for MostDataStream::registerStreamOperators().
template<typename T>
struct MostDataStreamHelper
{
    static void Read(MostDataStream &stream, void *value) { stream >> *static_cast<T *>(value); }
    static void Write(MostDataStream &stream, const void *value)
    {
        stream << *static_cast<const T *>(value);
    }
};
