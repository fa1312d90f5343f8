/*
 * Keeps a list of devices with their catalogues, and sends the whole list to the clients whenever
 * a device is plugged in or unplugged. A client can also ask for the list, or for the catalogue of
 * one device, which is written to files before the notification goes out. The status in the list
 * tells clients what happened to a device.
 */
#include "simulator/dsi/mediacomponent.h"

#include "simulator/filetree.h"

namespace sim {

namespace {

using Item = MediaComponent::Item;

enum RequestId : quint32 { ProvideFileRequest, GetDeviceInfosRequest };
enum ResponseId : quint32 { FileWrittenInformation = 0x80000001, DeviceInfosResponse };

constexpr quint32 FileMagic = 0x0000CACA;

QByteArray fileNumber(quint32 value)
{
    QByteArray bytes(sizeof(value), Qt::Uninitialized);
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// Each entry is a 32-bit little-endian length and then the bytes: the uuid "a1" gives 02 00 00 00
// 61 31. The member pointer selects whether uuids or names are written.
QByteArray fileEntries(const QVector<Item> &items, QByteArray Item::*field)
{
    QByteArray bytes;
    for (const Item &item : items)
        bytes.append(fileNumber((item.*field).size())).append(item.*field);
    return bytes;
}

} // namespace

MediaComponent::MediaComponent(DsiNetwork &network)
    : DsiComponent(network, "DMMZibSpeechInfo")
{
}

void MediaComponent::plugIn(const QByteArray &uuid, quint32 mostInstanceId,
                            const Catalogue &catalogue)
{
    auto device = find(uuid);
    // A device that was not found is inserted at the end. The iterator has to be taken from
    // insert(), since the vector may have moved its elements.
    if (device == m_devices.end())
        device = m_devices.insert(device, {uuid, mostInstanceId, Present, catalogue});
    else
        *device = {uuid, mostInstanceId, CatalogueChanged, catalogue};

    notify(DeviceInfosResponse, deviceList());
    // CatalogueChanged holds for that one announcement. Later lists, asked for or caused by
    // another device, show the device as Present.
    device->status = Present;
}

void MediaComponent::unplug(const QByteArray &uuid)
{
    // It stays in the list: a client that is busy looks only at the latest one.
    if (const auto device = find(uuid); device != m_devices.end()) {
        *device = {uuid, device->mostInstanceId, Gone, {}};
        // The entry keeps its instance id but has lost its catalogue, so a later request for its
        // files reports 0 titles.
        notify(DeviceInfosResponse, deviceList());
    }
}

void MediaComponent::writeFiles(const QByteArray &uuid, const Catalogue &catalogue)
{
    // This order is also the order of the sections in the uuid file.
    const std::pair<const char *, const QVector<Item> &> kinds[] = {
        {"titles", catalogue.titles}, {"artists", catalogue.artists},
        {"albums", catalogue.albums}, {"composers", catalogue.composers},
        {"genres", catalogue.genres},
    };
    const QString stem = QFile::decodeName("/dev/shmem/" + uuid + '.');

    constexpr quint32 LeadingUuids = 0;
    QByteArray uuids = fileNumber(FileMagic) + fileNumber(LeadingUuids);
    for (const auto &[suffix, items] : kinds) {
        // The uuid file has a count before the entries of each kind, while the name files go
        // straight from the magic number to the entries. A kind without items adds a count of 0
        // here and still gets a name file, with the magic number alone.
        uuids += fileNumber(items.size()) + fileEntries(items, &Item::uuid);
        writeFile(stem + suffix, fileNumber(FileMagic) + fileEntries(items, &Item::name));
    }
    writeFile(stem + "uuid", uuids);
}

void MediaComponent::receive(const DsiMessage &message)
{
    if (message.type != DSI::REQUEST)
        return;
    if (message.id == GetDeviceInfosRequest)
        respond(message, DeviceInfosResponse, deviceList());
    else if (message.id == ProvideFileRequest)
        provideFiles(CDSIIStream(message));
}

void MediaComponent::provideFiles(CDSIIStream request)
{
    constexpr qint32 FileStatus = 0;
    CQZString uuid, filename;
    request >> uuid >> filename;

    const auto device = find(uuid.bytes());
    // An unknown uuid and a catalogue without titles both give 0. No file is written then, but the
    // notification still goes out, so the client is not left waiting.
    const quint32 count = device == m_devices.end() ? 0 : device->catalogue.titles.size();
    if (count != 0)
        writeFiles(device->uuid, device->catalogue);
    notify(FileWrittenInformation, dsiPayload(uuid, filename, FileStatus, count));
}

QVector<MediaComponent::Device>::iterator MediaComponent::find(const QByteArray &uuid)
{
    return std::find_if(m_devices.begin(), m_devices.end(),
                        [&uuid](const Device &device) { return device.uuid == uuid; });
}

QByteArray MediaComponent::deviceList() const
{
    constexpr qint32 DeviceType = 0;
    CDSIOStream stream;
    stream << qint32(m_devices.size());
    for (const Device &device : m_devices) {
        // These four fields are repeated for each device, so their order and types make up the
        // format of the list.
        stream << CQZString(device.uuid.constData()) << qint32(device.status)
               << device.mostInstanceId << DeviceType;
    }
    return stream.message().payload;
}

} // namespace sim
