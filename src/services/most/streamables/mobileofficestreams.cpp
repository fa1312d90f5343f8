#include "services/most/streamables/mobileofficestreams.h"

#include "services/most/streamables/recordstreams_p.h"
#include "services/private/recordprinter_p.h"

#include <QLocale>

namespace {

constexpr int BluetoothAddressSize = 6;
constexpr char DateTimeFormat[] = "dd.MM.yy-HH:mm";

/// The system's locale could bring digits of its own.
QString formatted(const QDateTime &dateTime, const QString &format)
{
    return QLocale::c().toString(dateTime, format);
}

QDateTime parseDateTime(QString date, const QString &time)
{
    date.replace('_', '.').replace(' ', '.');
    // Qt would choose the 1900s. Adding 100 years afterwards is too late for 29 February 2000.
    date.insert(date.lastIndexOf('.') + 1, "20");
    return QLocale::c().toDateTime(date + '-' + time,
                                   QString(DateTimeFormat).replace("yy", "yyyy"));
}

/// The fields of \a call as they travel: its dateTime as two texts.
template<typename CallRecord, typename Text>
auto wireFields(CallRecord &call, Text &date, Text &time)
{
    return std::tie(call.id, call.name, call.phoneNumber, call.phoneType, date, time, call.callType,
                    call.deviceId, call.contactId, call.pictureAvailable, call.trialCount);
}

} // namespace

MostDataStream &operator<<(MostDataStream &stream, const DeviceMap &map)
{
    stream.writeAll(map.bluetoothAddress.leftJustified(BluetoothAddressSize, '\0', true));
    return stream << map.origin << map.id;
}

MostDataStream &operator>>(MostDataStream &stream, DeviceMap &map)
{
    map.bluetoothAddress = stream.readRawData(BluetoothAddressSize);
    return stream >> map.origin >> map.id;
}

QDebug &operator<<(QDebug &debug, const DeviceMap &map)
{
    return kiv::RecordPrinter(debug, "DeviceMap")
        .field("bluetoothAddress", map.bluetoothAddress.toHex())
        .field("origin", map.origin)
        .field("id", map.id)
        .end();
}

MostDataStream &operator<<(MostDataStream &stream, const Call &call)
{
    const QString date = formatted(call.dateTime, "dd MM yy");
    const QString time = formatted(call.dateTime, "HH:mm");
    return kiv::writeFields(stream, wireFields(call, date, time));
}

MostDataStream &operator>>(MostDataStream &stream, Call &call)
{
    QString date;
    QString time;
    kiv::readFields(stream, wireFields(call, date, time));
    call.dateTime = parseDateTime(date, time);
    return stream;
}

QDebug &operator<<(QDebug &debug, const Call &call)
{
    return kiv::RecordPrinter(debug, "Call")
        .field("id", call.id)
        .field("name", call.name)
        .field("phoneNumer", call.phoneNumber)
        .field("phoneType", call.phoneType)
        .field("dateTime", formatted(call.dateTime, DateTimeFormat))
        .field("callType", call.callType)
        .field("deviceId", call.deviceId)
        .field("contactId", call.contactId)
        .field("pictureAvailable", call.pictureAvailable)
        .field("trialCount", call.trialCount)
        .end();
}
