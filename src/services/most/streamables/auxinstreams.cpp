#include "services/most/streamables/auxinstreams.h"

#include "platform/io/log.h"
#include "platform/most/mostbytestream.h"
#include "services/most/streamables/recordstreams_p.h"

namespace {

using FilterField = AuxInController::FilterField;

constexpr quint8 FilterClosingByte = 0;

template<typename T>
T read(MostDataStream &stream)
{
    T value{};
    stream >> value;
    return value;
}

/// An invalid value, for which nothing is read, if the form of \a field is not known. That is
/// logged under the \a signature of the record's reader.
QVariant readValue(MostDataStream &stream, FilterField field, const char *signature)
{
    const auto isOneOf = [field](std::initializer_list<int> fields) {
        return std::find(fields.begin(), fields.end(), field) != fields.end();
    };
    if (isOneOf({0, 2, 4, 6, 9, 13, 23}))
        return QVariant::fromValue(read<MostShortByteStream>(stream));
    if (isOneOf({1, 3, 5, 8, 12, 22}))
        return read<QString>(stream);
    if (isOneOf({28}))
        return QVariant::fromValue(AuxInController::AudioType(read<quint32>(stream)));

    kivCriticalIn(signature) << "No function for reading field:" << int(field);
    return {};
}

QVector<FilterField> fieldsOf(const QBitArray &mask)
{
    QVector<FilterField> fields;
    for (int bit = 0; bit < mask.size(); ++bit) {
        if (mask.testBit(bit))
            fields.append(FilterField(bit));
    }
    return fields;
}

void writeMask(MostDataStream &stream, const QBitArray &mask)
{
    stream << quint8(mask.size() / 8) << mask;
}

void registerAuxInTypes()
{
    kiv::registerMostRecord<AuxInController::DeviceInfo>("AuxInController::DeviceInfo");
    kiv::registerMostType<AuxInController::QueryData>("AuxInController::QueryData");
    kiv::registerMostType<AuxInController::SearchFlags>("AuxInController::SearchFlags");
    kiv::registerMostType<AuxInController::MetaDataQueryFilter>(
        "AuxInController::MetaDataQueryFilter");
    kiv::registerMostType<AuxInController::AudioMetaData>("AuxInController::AudioMetaData");
    kiv::registerMostRecord<AuxInController::SessionState>("AuxInController::SessionState");
    qRegisterMetaType<AuxInController::AudioType>();
}

} // namespace

Q_CONSTRUCTOR_FUNCTION(registerAuxInTypes)

MostDataStream &operator>>(MostDataStream &stream, AuxInController::QueryData &queryData)
{
    return kiv::readFields(stream, std::tie(queryData));
}

MostDataStream &operator<<(MostDataStream &stream, AuxInController::QueryData queryData)
{
    return stream << quint8(queryData);
}

MostDataStream &operator>>(MostDataStream &stream, AuxInController::SearchFlags &flags)
{
    flags = AuxInController::Search(read<quint32>(stream));
    return stream;
}

MostDataStream &operator<<(MostDataStream &stream, AuxInController::SearchFlags flags)
{
    return stream << quint32(flags);
}

MostDataStream &operator>>(MostDataStream &stream, AuxInController::DeviceInfo &device)
{
    return kiv::readFields(stream, device.fields());
}

MostDataStream &operator<<(MostDataStream &stream, const AuxInController::DeviceInfo &)
{
    kivCritical() << "Not implemented!";
    return stream;
}

MostDataStream &operator>>(MostDataStream &stream, AuxInController::SessionState &state)
{
    return kiv::readFields(stream, state.fields());
}

MostDataStream &operator<<(MostDataStream &stream, const AuxInController::SessionState &)
{
    kivCritical() << "Not implemented!";
    return stream;
}

MostDataStream &operator>>(MostDataStream &stream, AuxInController::MetaDataQueryFilter &filter)
{
    filter = {};
    stream >> filter.selector >> filter.resultFields >> filter.filterFields;
    for (const FilterField field : fieldsOf(filter.filterFields)) {
        if (stream.atEnd())
            break;
        if (const QVariant value = readValue(stream, field, Q_FUNC_INFO); value.isValid()) {
            filter.filterValues.append(value);
            filter.filterMap.insert(field, value);
        }
    }
    stream.readRawData(sizeof(FilterClosingByte));
    return stream;
}

MostDataStream &operator<<(MostDataStream &stream,
                           const AuxInController::MetaDataQueryFilter &filter)
{
    stream << filter.selector;
    writeMask(stream, filter.resultFields);
    writeMask(stream, filter.filterFields);
    return stream << filter.filterValues << FilterClosingByte;
}

MostDataStream &operator>>(MostDataStream &stream, AuxInController::AudioMetaData &page)
{
    page.values.clear();
    stream >> page.fields;

    // A field that cannot be read takes no bytes, and is reported in every row. A row that takes
    // none would be read the same way for ever: it ends the page.
    const QVector<FilterField> fields = fieldsOf(page.fields);
    for (int left = stream.bytesLeft(); left > 0; left = stream.bytesLeft()) {
        QVector<FilterField> read;
        for (const FilterField field : fields) {
            if (const QVariant value = readValue(stream, field, Q_FUNC_INFO); value.isValid()) {
                page.values[field].append(value);
                read.append(field);
            }
        }
        // A row that the payload cuts is no row: its values would pair with the wrong ones.
        if (stream.status() == MostDataStream::ReadPastEnd) {
            for (const FilterField field : qAsConst(read))
                page.values[field].removeLast();
            stream.resetStatus();
            stream.setStatus(MostDataStream::CutRecordDropped);
        }
        if (stream.bytesLeft() == left)
            break;
    }
    return stream;
}

MostDataStream &operator<<(MostDataStream &stream, const AuxInController::AudioMetaData &page)
{
    writeMask(stream, page.fields);

    QVector<QList<QVariant>> columns;
    for (const FilterField field : fieldsOf(page.fields)) {
        if (page.values.contains(field))
            columns.append(page.values.value(field));
    }
    for (int row = 0; !columns.isEmpty(); ++row) {
        for (const QList<QVariant> &column : qAsConst(columns)) {
            if (row >= column.size())
                return stream;
            stream << column.at(row);
        }
    }
    return stream;
}
