#pragma once

#include "platform/most/mostdatastream.h"

#include <QMetaType>

#include <tuple>

// How records travel on the bus: field by field, with nothing in between. A bool, an int and an
// enumeration take one byte; every other field travels through its own stream operator.

namespace kiv {

template<typename T>
constexpr bool TravelsAsByte =
    std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_enum_v<T>;

template<typename T>
void writeField(MostDataStream &stream, const T &field)
{
    if constexpr (TravelsAsByte<T>)
        stream << quint8(field);
    else
        stream << field;
}

template<typename T>
void readField(MostDataStream &stream, T &field)
{
    if constexpr (TravelsAsByte<T>) {
        quint8 byte = 0;
        stream >> byte;
        field = T(byte);
    } else {
        stream >> field;
    }
}

/// Writes a record's fields(), or any other std::tie.
template<typename... Fields>
MostDataStream &writeFields(MostDataStream &stream, const std::tuple<Fields &...> &fields)
{
    std::apply([&stream](const auto &...field) { (writeField(stream, field), ...); }, fields);
    return stream;
}

/// Reads into a record's fields(), or any other std::tie.
template<typename... Fields>
MostDataStream &readFields(MostDataStream &stream, const std::tuple<Fields &...> &fields)
{
    std::apply([&stream](auto &...field) { (readField(stream, field), ...); }, fields);
    return stream;
}

/// Hands the operators of a meta-type to the MOST stream, which gives them back when the library
/// is unloaded. Thread-safe.
void lendStreamOperators(int metaTypeId, MostDataStream::ReadFunction read,
                         MostDataStream::WriteFunction write, bool isList);

/// Lets \a T travel in requests and signals, where it is spelled \a typeName.
template<typename T>
void registerMostType(const char *typeName, bool isList = false)
{
    lendStreamOperators(qRegisterMetaType<T>(typeName), MostDataStreamHelper<T>::Read,
                        MostDataStreamHelper<T>::Write, isList);
}

/// The same for a \a List that runs to the end of the payload.
template<typename List>
void registerMostList(const char *typeName)
{
    registerMostType<List>(typeName, true);
}

/// The same for the record \a T and for its QList.
template<typename T>
void registerMostRecord(const char *typeName)
{
    registerMostType<T>(typeName);
    registerMostList<QList<T>>(QByteArray("QList<") + typeName + '>');
}

} // namespace kiv
