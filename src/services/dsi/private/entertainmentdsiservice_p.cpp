#include "services/dsi/private/entertainmentdsiservice_p.h"

#include "platform/io/fileroot.h"
#include "services/dsi/private/sharedfilereader_p.h"
#include "services/most/auxincontroller.h"
#include "services/servicefactory.h"

#include <QFile>

#include <limits>
#include <optional>

namespace {

constexpr char SharedFolder[] = "/dev/shmem/";
constexpr quint32 FileMagic = 0x0000CACA;
constexpr quint32 IdsPerInstance = 1000000;

// Users know the names as read into a list of byte strings; that the list is packed stays inside.
#ifdef __clang__
constexpr char LoadStringsSignature[] =
    "static void EntertainmentDsiServicePrivate::loadStringsFromFile("
    "const QByteArray &, const QByteArray &, QList<QByteArray> &)";
#else
constexpr char LoadStringsSignature[] =
    "static void EntertainmentDsiServicePrivate::loadStringsFromFile("
    "const QByteArray&, const QByteArray&, QList<QByteArray>&)";
#endif

constexpr struct
{
    AuxInController::Instance first;
    AuxInController::Instance last;
    EntertainmentService::Source source;
} Sources[] = {
    {AuxInController::CardSlot1, AuxInController::CardSlot1, EntertainmentService::CardSlot1},
    {AuxInController::CardSlot2, AuxInController::CardSlot2, EntertainmentService::CardSlot2},
    {AuxInController::Usb1, AuxInController::Usb3, EntertainmentService::Usb},
    {AuxInController::DiscDrive, AuxInController::DiscDrive, EntertainmentService::DiscDrive},
    {AuxInController::ChangerSlot1, AuxInController::ChangerSlot6, EntertainmentService::Changer},
    {AuxInController::Bluetooth, AuxInController::Bluetooth, EntertainmentService::Bluetooth},
    {AuxInController::HardDisk, AuxInController::HardDisk, EntertainmentService::HardDisk},
};

/// None if the id would name another instance.
std::optional<quint32> idOf(quint32 mostInstanceId, int position)
{
    const quint64 id = quint64(mostInstanceId) * IdsPerInstance + 1 + position;
    if (quint32(id) / IdsPerInstance != mostInstanceId)
        return {};
    return quint32(id);
}

/// A uuid comes from a peer, and must not lead out of the shared folder. A refusal is logged under
/// the \a signature of the operation that would have used it.
bool checkFitForFileName(const QByteArray &uuid, const char *signature)
{
    const bool fit = !uuid.contains('/') && !uuid.contains('\0');
    if (!fit)
        kivWarningIn(signature) << "Refusing a uuid that is not fit for a file name:" << uuid;
    return fit;
}

QString pathOf(const QByteArray &uuid, const QByteArray &suffix)
{
    return QFile::decodeName(SharedFolder + uuid + '.' + suffix);
}

/// Has \a readContent read what follows the magic of a catalogue file, and deletes the file. One
/// that is not a catalogue file stays. Logs under the \a signature of the operation that reads it.
template<typename Reader>
void consumeFile(const QByteArray &uuid, const QByteArray &suffix, const char *signature,
                 Reader readContent)
{
    const QString path = pathOf(uuid, suffix);
    SharedFileReader file(path);
    if (!file.isOpen())
        return;
    if (file.readNumber() != FileMagic) {
        kivCriticalIn(signature) << "Invalid file format:" << path;
        return;
    }

    readContent(file);
    if (file.hasError())
        kivWarningIn(signature) << "The file is cut short:" << path;
    else if (!file.atEnd())
        kivWarningIn(signature) << "Unread data left in the stream.";
    file.remove();
}

void readEntry(SharedFileReader &file, PackedStringList &list)
{
    const std::string_view entry = file.readView();
    if (!file.hasError())
        list.append(entry);
}

} // namespace

EntertainmentDsiServicePrivate::~EntertainmentDsiServicePrivate()
{
    _q_unsubscribeFromProvider();
}

void EntertainmentDsiServicePrivate::connectToProvider()
{
    ServiceFactory::watchForService<DsiSpeechInfoClient>(q_ptr, SLOT(_q_subscribeToProvider()));
}

void EntertainmentDsiServicePrivate::loadDeviceData(const QByteArray &uuid)
{
    if (!m_provider || !checkFitForFileName(uuid, Q_FUNC_INFO))
        return;

    // The percent sign is part of the name that the media component is given.
    const quint32 idBase = m_provider->deviceInfo(uuid).mostInstanceId * IdsPerInstance;
    m_pendingFiles.insert(uuid);
    m_openRequests.append(uuid);
    m_provider->requestProvideFile(uuid, SharedFolder + uuid + '%' + QByteArray::number(idBase));
}

QByteArray EntertainmentDsiServicePrivate::uuidById(quint32 id, Tag tag) const
{
    const PackedStringList *uuids = listsOnInstance(mostInstanceIdById(id), tag).value(0).uuids;
    return uuids ? uuids->value(int(id % IdsPerInstance) - 1) : QByteArray();
}

QList<unsigned int> EntertainmentDsiServicePrivate::uuidToIdList(const QByteArray &uuid, Tag tag,
                                                                 quint32 mostInstanceId) const
{
    const bool isPlaceholder = tag != EntertainmentService::Composer
                               && uuid == EntertainmentService::unknownId(tag).toLatin1();

    QList<unsigned int> ids;
    for (const DsiEntertainmentIds::Lists &lists : listsOnInstance(mostInstanceId, tag)) {
        if (!lists.uuids)
            continue;
        if (const int position = lists.uuids->indexOf(uuid); position >= 0) {
            if (const std::optional<quint32> id = idOf(mostInstanceId, position))
                ids.append(*id);
        } else if (isPlaceholder) {
            ids.append(uuid.toUInt());
        }
    }
    return ids;
}

EntertainmentService::Source EntertainmentDsiServicePrivate::sourceById(quint32 id, Tag) const
{
    const quint32 instance = mostInstanceIdById(id);
    for (const auto &[first, last, source] : Sources) {
        if (instance >= first && instance <= last)
            return source;
    }
    return EntertainmentService::NoSource;
}

quint32 EntertainmentDsiServicePrivate::mostInstanceIdById(quint32 id) const
{
    return id / IdsPerInstance;
}

QByteArray EntertainmentDsiServicePrivate::nameByUuid(const QByteArray &uuid, Tag tag,
                                                      quint32 mostInstanceId) const
{
    for (const DsiEntertainmentIds::Lists &lists : listsOnInstance(mostInstanceId, tag)) {
        if (const int position = lists.uuids ? lists.uuids->indexOf(uuid) : -1; position >= 0)
            return lists.names->value(position);
    }
    return {};
}

void EntertainmentDsiServicePrivate::_q_subscribeToProvider()
{
    m_provider = ServiceFactory::instanceOf<DsiSpeechInfoClient>();
    if (!m_provider)
        return;

    connect(m_provider, SIGNAL(deviceInfoChanged()), q_ptr, SLOT(_q_checkDevices()));
    connect(
        m_provider,
        SIGNAL(fileProvided(QByteArray,QByteArray,DsiSpeechInfoClient::FileStatus,uint)),
               SLOT(checkProvidedFile(QByteArray,QByteArray,DsiSpeechInfoClient::FileStatus,uint)));
    connect(m_provider, SIGNAL(destroyed()), q_ptr, SLOT(_q_unsubscribeFromProvider()));
    _q_checkDevices();
}

void EntertainmentDsiServicePrivate::_q_unsubscribeFromProvider()
{
    if (m_provider)
        m_provider->disconnect(q_ptr);
    m_provider = nullptr;
}

void EntertainmentDsiServicePrivate::_q_checkDevices()
{
    if (!m_provider)
        return;

    const QPointer<QObject> alive(this);
    const QList<DeviceInfo> devices = m_provider->devices();
    bool initializing = false;
    for (const DeviceInfo &device : devices) {
        initializing = initializing || device.status == DeviceInfo::Initializing;
        kivDebug() << device.uniqueId << device.status;
        checkDevice(device, Q_FUNC_INFO);
        if (!alive)
            return;
    }
    m_initializing = initializing;
}

void EntertainmentDsiServicePrivate::_q_loadDeviceData(const QByteArray &uuid)
{
    // The old catalogue goes first, so that the two are never in memory together.
    m_deviceData.insert(uuid, {});
    if (checkFitForFileName(uuid, Q_FUNC_INFO))
        m_deviceData.insert(uuid, loadCatalogue(uuid, Q_FUNC_INFO));
    emit q_ptr->deviceDataLoaded(uuid);
}

bool EntertainmentDsiServicePrivate::isAnyDeviceInInitialization() const
{
    kivDebug() << m_initializing << m_pendingFiles;
    return m_initializing || !m_pendingFiles.isEmpty();
}

void EntertainmentDsiServicePrivate::checkProvidedFile(QByteArray uuid, QByteArray,
                                                       DsiSpeechInfoClient::FileStatus,
                                                       quint32 count)
{
    kivDebug() << uuid << count;
    const QPointer<QObject> alive(this);
    const bool wasRequested = m_openRequests.removeOne(uuid);
    if (count != 0 && wasRequested && hasTakenFiles(uuid))
        emit q_ptr->deviceDataLoaded(uuid);
    else if (count != 0)
        _q_loadDeviceData(uuid);
    if (alive)
        m_pendingFiles.remove(uuid);
}

/// Overlapping requests share their files, so an earlier answer may have taken what a later one
/// means.
bool EntertainmentDsiServicePrivate::hasTakenFiles(const QByteArray &uuid) const
{
    return !m_pendingFiles.contains(uuid) && m_deviceData.contains(uuid)
           && !QFile::exists(kiv::rootedPath(pathOf(uuid, "uuid")));
}

/// Logs under the \a signature of the load.
DsiEntertainmentIds EntertainmentDsiServicePrivate::loadCatalogue(const QByteArray &uuid,
                                                                  const char *signature)
{
    DsiEntertainmentIds ids;
    const auto loadNames = [&uuid](const char *kind, const PackedStringList &uuids,
                                   PackedStringList &names) {
        names.reserve(uuids.size());
        loadStringsFromFile(uuid, kind, names);
        names.squeeze();
    };

    consumeFile(uuid, "uuid", signature, [&](SharedFileReader &file) {
        for (PackedStringList *list : {&ids.leadingUuids, &ids.titleUuids, &ids.artistUuids,
                                       &ids.albumUuids, &ids.composerUuids, &ids.genreUuids}) {
            file.readCounted([&] { readEntry(file, *list); });
            list->squeeze();
        }
        loadNames("albums", ids.albumUuids, ids.albumNames);
        loadNames("titles", ids.titleUuids, ids.titleNames);
        loadNames("artists", ids.artistUuids, ids.artistNames);
        loadNames("composers", ids.composerUuids, ids.composerNames);
        loadNames("genres", ids.genreUuids, ids.genreNames);
    });
    return ids;
}

void EntertainmentDsiServicePrivate::loadStringsFromFile(const QByteArray &uuid,
                                                         const QByteArray &name,
                                                         PackedStringList &out)
{
    out.clear();
    consumeFile(uuid, name, LoadStringsSignature, [&out](SharedFileReader &file) {
        while (!file.atEnd())
            readEntry(file, out);
    });
}

/// Logs under the \a signature of the check of the device list.
void EntertainmentDsiServicePrivate::checkDevice(const DeviceInfo &device, const char *signature)
{
    const bool known = m_knownDevices.contains(device.uniqueId);
    if (device.status == DeviceInfo::Initializing || device.status == DeviceInfo::Gone) {
        if (known)
            removeDevice(device, signature);
    } else if (!known) {
        addDevice(device, signature);
    } else if (device.status == DeviceInfo::CatalogueChanged) {
        kivDebugIn(signature) << "Updating device" << device;
        emit q_ptr->deviceDataChanged(device.uniqueId);
    }
}

void EntertainmentDsiServicePrivate::addDevice(const DeviceInfo &device, const char *signature)
{
    kivDebugIn(signature) << "Adding device:" << device;
    const QPointer<QObject> alive(this);
    m_knownDevices.append(device.uniqueId);
    emit q_ptr->deviceConnected(device.uniqueId);
    if (alive)
        emit q_ptr->deviceDataChanged(device.uniqueId);
}

void EntertainmentDsiServicePrivate::removeDevice(const DeviceInfo &device, const char *signature)
{
    kivDebugIn(signature) << "Removing device:" << device;
    const QPointer<QObject> alive(this);
    m_knownDevices.removeAll(device.uniqueId);
    emit q_ptr->deviceDisconnected(device.uniqueId);
    if (!alive)
        return;

    m_deviceData.remove(device.uniqueId);
    m_openRequests.removeAll(device.uniqueId);
    if (m_pendingFiles.remove(device.uniqueId))
        kivDebugIn(signature) << "Device disconnected while waiting for file:" << device;
}

/// The lists for \a tag of each device on the instance that has a catalogue; null for a tag that
/// names no list.
QVector<DsiEntertainmentIds::Lists>
EntertainmentDsiServicePrivate::listsOnInstance(quint32 mostInstanceId, Tag tag) const
{
    if (!m_provider)
        return {};

    QVector<DsiEntertainmentIds::Lists> lists;
    const QList<DeviceInfo> devices = m_provider->devices();
    for (const DeviceInfo &device : devices) {
        if (device.mostInstanceId != mostInstanceId || device.status == DeviceInfo::Gone)
            continue;
        // One that is still waiting for its catalogue leaves the answer to the next one.
        const auto catalogue = m_deviceData.constFind(device.uniqueId);
        if (catalogue != m_deviceData.cend())
            lists.append(catalogue->lists(tag));
    }
    return lists;
}
