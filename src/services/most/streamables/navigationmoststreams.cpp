#include "services/most/streamables/navigationmoststreams.h"

#include "platform/io/log.h"
#include "platform/most/mostbytestream.h"
#include "services/most/streamables/recordstreams_p.h"
#include "services/private/recordprinter_p.h"

namespace {

constexpr int FixedByteCount = 8;

// Reading recurses, so without a limit the peer would decide how much stack it takes.
constexpr int MaxNesting = 32;

using CountedBytes = MostByteStream<quint16>;

template<typename T>
MostDataStream &writeCounted(MostDataStream &stream, const QList<T> &list)
{
    stream << quint32(list.size());
    for (const T &element : list)
        stream << element;
    return stream;
}

/// Reads a count and appends that many elements, but none beyond the end of the payload. A count
/// that the payload does not hold is a cut record.
template<typename T, typename Reader>
void readCounted(MostDataStream &stream, QList<T> &list, Reader readElement)
{
    quint32 count = 0;
    for (stream >> count; count > 0 && !stream.atEnd(); --count) {
        T element{};
        readElement(element);
        list.append(element);
    }
    if (count > 0)
        stream.setStatus(MostDataStream::ReadPastEnd);
}

template<typename T>
void readCounted(MostDataStream &stream, QList<T> &list)
{
    readCounted(stream, list, [&stream](T &element) { stream >> element; });
}

template<typename Number>
QByteArray readAsDecimal(MostDataStream &stream)
{
    std::make_unsigned_t<Number> bits = 0;
    stream >> bits;
    return QByteArray::number(Number(bits));
}

/// The 32 bits of a decimal number, be it signed or unsigned.
quint32 toBits32(const QByteArray &decimal)
{
    bool isUnsigned = false;
    const quint32 number = decimal.toUInt(&isUnsigned);
    return isUnsigned ? number : quint32(decimal.toInt());
}

QByteArray padded(const QByteArray &bytes)
{
    return bytes.leftJustified(FixedByteCount, '\0');
}

template<typename Data>
auto categoryFields(Data &data)
{
    return std::tie(data.level, data.id, data.iconCode, data.name, data.displaySelection);
}

// Nested descriptors are logged under the \a signature of the reader or writer of the outermost.
void warnOfUnsupported(quint8 dataType, const char *signature)
{
    kivWarningIn(signature) << "Unsupported LocationDescriptor data type:" << dataType;
}

void readDescriptor(MostDataStream &stream, LocationDescriptor &descriptor, int nesting,
                    const char *signature);

void readDescription(MostDataStream &stream, LocationDescription &description, int nesting,
                     const char *signature)
{
    if (nesting > MaxNesting) {
        kivWarningIn(signature) << "Dropping the rest of a payload that nests deeper than"
                                << MaxNesting;
        stream.readAll();
        return;
    }
    readCounted(stream, description, [&stream, nesting, signature](LocationDescriptor &descriptor) {
        readDescriptor(stream, descriptor, nesting, signature);
    });
}

void readDescriptor(MostDataStream &stream, LocationDescriptor &descriptor, int nesting,
                    const char *signature)
{
    LocationDescriptor::Data &data = descriptor.data;
    stream >> descriptor.selectionCriterionType >> descriptor.dataType;

    switch (descriptor.dataType) {
    case LocationDescriptor::Text: {
        QString text;
        stream >> text;
        data.bytes = text.toUtf8();
        break;
    }
    case LocationDescriptor::Unsigned8:
    case LocationDescriptor::Enumerated:
        data.bytes = readAsDecimal<quint8>(stream);
        break;
    case LocationDescriptor::Signed8:
        data.bytes = readAsDecimal<qint8>(stream);
        break;
    case LocationDescriptor::Unsigned16:
        data.bytes = readAsDecimal<quint16>(stream);
        break;
    case LocationDescriptor::Signed16:
        data.bytes = readAsDecimal<qint16>(stream);
        break;
    case LocationDescriptor::Unsigned32:
        data.bytes = readAsDecimal<quint32>(stream);
        break;
    case LocationDescriptor::Signed32:
        data.bytes = readAsDecimal<qint32>(stream);
        break;
    case LocationDescriptor::Unsigned64:
        data.bytes = readAsDecimal<quint64>(stream);
        break;
    case LocationDescriptor::FixedBytesA:
    case LocationDescriptor::FixedBytesB:
    case LocationDescriptor::FixedBytesC:
    case LocationDescriptor::FixedBytesD: {
        const int count = qMin(FixedByteCount, stream.bytesLeft());
        data.bytes = padded(stream.readRawData(count));
        if (count < FixedByteCount)
            stream.setStatus(MostDataStream::ReadPastEnd);
        break;
    }
    case LocationDescriptor::CountedBytes: {
        CountedBytes counted;
        stream >> counted;
        data.bytes = counted.bytes;
        break;
    }
    case LocationDescriptor::CaptionedCodeA:
    case LocationDescriptor::CaptionedCodeB:
        stream >> data.code >> data.caption;
        break;
    case LocationDescriptor::Nested:
        stream >> data.type;
        readDescription(stream, data.locationDescription, nesting + 1, signature);
        break;
    case LocationDescriptor::Category:
        kiv::readFields(stream, categoryFields(data));
        break;
    case LocationDescriptor::TextList:
        readCounted(stream, data.list);
        break;
    default:
        warnOfUnsupported(descriptor.dataType, signature);
    }
}

} // namespace

MostDataStream &operator<<(MostDataStream &stream, const LocationDescriptor &descriptor)
{
    const LocationDescriptor::Data &data = descriptor.data;
    stream << descriptor.selectionCriterionType << descriptor.dataType;

    switch (descriptor.dataType) {
    case LocationDescriptor::Text:
        return stream << QString::fromUtf8(descriptor.textBytes());
    case LocationDescriptor::Unsigned8:
    case LocationDescriptor::Enumerated:
        return stream << quint8(data.bytes.toUInt());
    case LocationDescriptor::Signed8:
        return stream << quint8(data.bytes.toInt());
    case LocationDescriptor::Unsigned16:
    case LocationDescriptor::Signed16:
        return stream << quint16(data.bytes.toInt());
    case LocationDescriptor::Unsigned32:
        return stream << toBits32(data.bytes);
    case LocationDescriptor::Signed32:
        return stream << quint32(data.bytes.toInt());
    case LocationDescriptor::Unsigned64:
        return stream << quint64(data.bytes.toULongLong());
    case LocationDescriptor::FixedBytesA:
    case LocationDescriptor::FixedBytesB:
    case LocationDescriptor::FixedBytesC:
    case LocationDescriptor::FixedBytesD:
        stream.writeRawData(padded(data.bytes).constData(), FixedByteCount);
        return stream;
    case LocationDescriptor::CountedBytes:
        return stream << CountedBytes{data.bytes};
    case LocationDescriptor::CaptionedCodeA:
    case LocationDescriptor::CaptionedCodeB:
        return stream << data.code << data.caption;
    case LocationDescriptor::Nested:
        return stream << data.type << data.locationDescription;
    case LocationDescriptor::Category:
        return kiv::writeFields(stream, categoryFields(data));
    case LocationDescriptor::TextList:
        return writeCounted(stream, data.list);
    default:
        warnOfUnsupported(descriptor.dataType, Q_FUNC_INFO);
        return stream;
    }
}

MostDataStream &operator>>(MostDataStream &stream, LocationDescriptor &descriptor)
{
    readDescriptor(stream, descriptor, 0, Q_FUNC_INFO);
    return stream;
}

MostDataStream &operator<<(MostDataStream &stream, const LocationDescription &description)
{
    return writeCounted(stream, description);
}

MostDataStream &operator>>(MostDataStream &stream, LocationDescription &description)
{
    readCounted(stream, description);
    return stream;
}

MostDataStream &operator<<(MostDataStream &stream, const LocationInputResult &result)
{
    return kiv::writeFields(stream, result.fields());
}

MostDataStream &operator>>(MostDataStream &stream, LocationInputResult &result)
{
    return kiv::readFields(stream, result.fields());
}

MostDataStream &operator<<(MostDataStream &stream, const LocationInputSummaryItem &item)
{
    stream << item.id << item.locationInput << item.active << item.status;
    writeCounted(stream, item.selectionCriteria);
    return stream << item.locationDescription;
}

MostDataStream &operator>>(MostDataStream &stream, LocationInputSummaryItem &item)
{
    stream >> item.id >> item.locationInput >> item.active >> item.status;
    readCounted(stream, item.selectionCriteria);
    return stream >> item.locationDescription;
}

MostDataStream &operator<<(MostDataStream &stream, const NavigationContext &context)
{
    return kiv::writeFields(stream, context.fields());
}

MostDataStream &operator>>(MostDataStream &stream, NavigationContext &context)
{
    return kiv::readFields(stream, context.fields());
}

MostDataStream &operator<<(MostDataStream &stream, const DatabaseVersionResult &result)
{
    return kiv::writeFields(stream, result.fields());
}

MostDataStream &operator>>(MostDataStream &stream, DatabaseVersionResult &result)
{
    return kiv::readFields(stream, result.fields());
}

QDebug &operator<<(QDebug &debug, const LocationDescriptor &descriptor)
{
    const LocationDescriptor::Data &data = descriptor.data;
    kiv::RecordPrinter printer(debug, "LocationDescriptor");
    printer.field("selectionCriterionType", descriptor.selectionCriterionType)
        .field("dataType", descriptor.dataType);

    switch (descriptor.dataType) {
    case LocationDescriptor::CaptionedCodeA:
    case LocationDescriptor::CaptionedCodeB:
        printer.field("data.code", data.code).field("data.caption", data.caption);
        break;
    case LocationDescriptor::Nested:
        printer.field("data.type", data.type)
            .field("data.locationDescription", data.locationDescription);
        break;
    case LocationDescriptor::Category:
        printer.field("data.level", data.level)
            .field("data.id", data.id)
            .field("data.iconCode", data.iconCode)
            .field("data.name", data.name)
            .field("data.displaySelection", data.displaySelection);
        break;
    case LocationDescriptor::TextList:
        printer.field("data.list", '{');
        debug << data.list.join(',') << '}';
        break;
    default:
        printer.field("data", data.bytes.toHex());
    }
    return printer.end();
}

QDebug &operator<<(QDebug &debug, const LocationInputResult &result)
{
    return kiv::RecordPrinter(debug, "LocationInputResult")
        .field("id", result.id)
        .field("selectionCriterionType", result.selectionCriterionType)
        .field("locationInputSourceType", result.locationInputSourceType)
        .field("numberofEntries", result.numberofEntries)
        .field("entryId", result.entryId)
        .field("locationDescription", result.locationDescription)
        .end();
}
