#pragma once

#include "platform/most/mostdatastream.h"

#include <QMetaType>

#include <limits>

/// Bytes that travel behind their count, which is of the type \a Length.
template<typename Length>
struct MostByteStream
{
    QByteArray bytes;

    bool operator==(const MostByteStream &other) const { return bytes == other.bytes; }
};

/// Writes no more bytes than the count can tell.
template<typename Length>
MostDataStream &operator<<(MostDataStream &stream, const MostByteStream<Length> &value)
{
    const QByteArray bytes = value.bytes.left(std::numeric_limits<Length>::max());
    stream << Length(bytes.size());
    stream.writeAll(bytes);
    return stream;
}

template<typename Length>
MostDataStream &operator>>(MostDataStream &stream, MostByteStream<Length> &value)
{
    Length length = 0;
    stream >> length;
    value.bytes = stream.readRawData(length);
    return stream;
}

using MostShortByteStream = MostByteStream<unsigned char>;

Q_DECLARE_METATYPE(MostShortByteStream)
