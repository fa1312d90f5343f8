#include "services/dsi/private/pimservicedsi_p.h"

#include "platform/io/fileroot.h"
#include "platform/io/log.h"
#include "services/servicefactory.h"

#include <QFile>
#include <QPointer>
#include <QRegularExpression>

#include <functional>
#include <optional>

namespace {

constexpr std::chrono::milliseconds ValidationTimeout{5000};

/// How the phonebook component answers the request for a file.
struct Descriptor
{
    uint contactCount = 0;
    bool isReady = false;
    bool mustRetry = false;
};

std::optional<Descriptor> parseDescriptor(const QString &text)
{
    enum Group { ContactCount = 1, ReadyFlag, RetryFlag, Reason };
    constexpr int RetryReason = 4;
    static const QRegularExpression pattern(R"(0x(\S+) (\d)(\d) 0x(\d+))");

    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;

    // The reason is decimal, in spite of its prefix.
    const auto number = [&](Group group) { return match.capturedRef(group).toInt(); };
    return Descriptor{match.capturedRef(ContactCount).toUInt(nullptr, 16), number(ReadyFlag) == 1,
                      number(RetryFlag) == 1 || number(Reason) == RetryReason};
}

} // namespace

PimServiceDsiPrivate::~PimServiceDsiPrivate()
{
    PimServiceDsiPrivate::_q_unsubscribeFromProvider();
    Lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_validations.isEmpty(); });
}

void PimServiceDsiPrivate::connectToProvider()
{
    ServiceFactory::watchForService<DsiDynVocabPimClient>(q_ptr, SLOT(_q_subscribeToProvider()));
}

void PimServiceDsiPrivate::_q_subscribeToProvider()
{
    auto *provider = ServiceFactory::instanceOf<DsiDynVocabPimClient>();
    if (!provider)
        return;

    Lock lock(m_mutex);
    m_provider = provider;
    lock.unlock();

    QObject::connect(provider, SIGNAL(dvsTableChanged()), q_ptr, SLOT(_q_checkDevices()));
    QObject::connect(provider, SIGNAL(dvsCreated(qulonglong,QString)), q_ptr,
                                      SLOT(_q_loadDeviceData(qulonglong,QString)));
    QObject::connect(provider, SIGNAL(dvsIdsValidated(qulonglong,QList<quint64>)), q_ptr,
                                      SLOT(_q_checkDeviceData(qulonglong,QList<quint64>)));
    // Direct, so that the provider stays whole until no other thread is using it.
    QObject::connect(provider, SIGNAL(aboutToBeDestroyed()), q_ptr,
                                      SLOT(_q_unsubscribeFromProvider()), Qt::DirectConnection);
    _q_checkDevices();
}

void PimServiceDsiPrivate::_q_unsubscribeFromProvider()
{
    const Lock lock(m_mutex);
    if (!m_provider)
        return;

    m_provider->disconnect(q_ptr);
    m_provider = nullptr;
    m_changed.notify_all();
}

QList<DsiDynVocabPimClient::DvsTableItem> PimServiceDsiPrivate::dvsTable() const
{
    const Lock lock(m_mutex);
    return m_provider ? m_provider->dvsTable() : QList<DvsTableItem>();
}

void PimServiceDsiPrivate::_q_checkDevices()
{
    const QPointer<PimService> service = q_ptr;
    const QList<DvsTableItem> table = dvsTable();
    for (const DvsTableItem &device : table) {
        if (device.isOnline)
            checkOnlineDevice(device);
        else
            checkOfflineDevice(device.dvsId);
        if (!service)
            return;
    }
}

void PimServiceDsiPrivate::checkOnlineDevice(const DvsTableItem &device)
{
    const bool isNew = !m_deviceVersions.contains(device.dvsId);
    const quint64 knownVersion = std::exchange(m_deviceVersions[device.dvsId], device.dvsVersion);
    const bool hasChanged =
        knownVersion != device.dvsVersion || m_mustRetryDevices.remove(device.dvsId);

    if (isNew && !announce(&PimService::deviceConnected, device.dvsId))
        return;
    if (hasChanged)
        emit q_ptr->deviceDataChanged(device.dvsId);
}

void PimServiceDsiPrivate::checkOfflineDevice(quint64 deviceId)
{
    if (!m_deviceVersions.remove(deviceId) || !announce(&PimService::deviceDisconnected, deviceId))
        return;

    Lock lock(m_mutex);
    m_phonebooks.remove(deviceId);
    lock.unlock();
    emit q_ptr->deviceDataLoaded(deviceId);
}

/// Emits \a signal. Returns false if a slot has deleted the service, and this object with it.
bool PimServiceDsiPrivate::announce(void (PimService::*signal)(qulonglong), quint64 deviceId)
{
    const QPointer<PimService> service = q_ptr;
    std::invoke(signal, q_ptr, deviceId);
    return !service.isNull();
}

QString PimServiceDsiPrivate::filenameForDevice(quint64 deviceId)
{
    return QStringLiteral("/dev/shmem/pim_%1.data").arg(deviceId);
}

void PimServiceDsiPrivate::loadDeviceData(quint64 deviceId)
{
    kivDebug() << deviceId;
    m_takenFiles.remove(deviceId);
    const QList<DvsTableItem> table = dvsTable();
    const Lock lock(m_mutex);
    for (const DvsTableItem &device : table) {
        if (m_provider && device.dvsId == deviceId && device.isOnline)
            m_provider->requestCreateDvs(device, filenameForDevice(deviceId));
    }
}

void PimServiceDsiPrivate::_q_loadDeviceData(quint64 deviceId, const QString &descriptor)
{
    const std::optional<Descriptor> answer = parseDescriptor(descriptor);
    if (!answer) {
        kivWarning() << "Invalid descriptor:" << descriptor;
    } else if (answer->isReady && hasTakenFile(deviceId)) {
        emit q_ptr->deviceDataLoaded(deviceId);
    } else if (answer->isReady) {
        loadPhonebook(deviceId, answer->contactCount, Q_FUNC_INFO);
    } else if (answer->mustRetry) {
        kivDebug() << "Device id" << deviceId << "marked as must retry.";
        m_mustRetryDevices.insert(deviceId);
    } else {
        kivDebug() << "Creation of DynVocabSet for device id" << deviceId << "has been rejected.";
    }
}

/// Overlapping requests share one file, so an earlier answer may have taken what a later one means.
bool PimServiceDsiPrivate::hasTakenFile(quint64 deviceId) const
{
    return m_takenFiles.contains(deviceId)
           && !QFile::exists(kiv::rootedPath(filenameForDevice(deviceId)));
}

/// Logs under the \a signature of the answer that made the file ready.
void PimServiceDsiPrivate::loadPhonebook(quint64 deviceId, uint announcedCount,
                                         const char *signature)
{
    const auto addressKey = quint32(deviceId);
    if (!m_bluetoothAddresses.contains(addressKey))
        kivDebugIn(signature) << "not yet able to set bluetooth address for device: " << deviceId;

    Phonebook phonebook = Phonebook::takeFile(filenameForDevice(deviceId), signature);
    m_takenFiles.insert(deviceId);
    phonebook.setBluetoothAddress(m_bluetoothAddresses.value(addressKey));
    kivDebugIn(signature) << "Got" << phonebook.contacts().size() << "/" << announcedCount
                          << "contact(s) for device" << deviceId;

    // Replaced in one step, so that another thread never finds the phone without its contacts.
    Lock lock(m_mutex);
    m_phonebooks.insert(deviceId, phonebook);
    lock.unlock();
    emit q_ptr->deviceDataLoaded(deviceId);
}

void PimServiceDsiPrivate::setBlueboothAddress(const QHash<unsigned int, QByteArray> &addresses)
{
    kivDebug();
    m_bluetoothAddresses = addresses;

    const Lock lock(m_mutex);
    for (auto address = addresses.cbegin(); address != addresses.cend(); ++address) {
        if (m_phonebooks.contains(address.key()))
            m_phonebooks[address.key()].setBluetoothAddress(address.value());
    }
}

PimContact PimServiceDsiPrivate::contactById(quint16 id) const
{
    const Lock lock(m_mutex);
    for (const Phonebook &phonebook : m_phonebooks) {
        if (const PimContact *contact = phonebook.find(id))
            return *contact;
    }
    return {};
}

QList<PimContact> PimServiceDsiPrivate::contactsByName(const QString &firstName,
                                                       const QString &lastName) const
{
    const Lock lock(m_mutex);
    QList<PimContact> found;
    for (auto phonebook = m_phonebooks.cbegin(); phonebook != m_phonebooks.cend(); ++phonebook) {
        for (const PimContact &contact : phonebook->contacts()) {
            // Equal contacts have one id, so they lie in different phonebooks.
            const auto holdsContact = [&contact](const Phonebook &earlier) {
                const PimContact *held = earlier.find(contact.id);
                return held && *held == contact;
            };
            if (contact.firstName == firstName && contact.lastName == lastName
                && std::none_of(m_phonebooks.cbegin(), phonebook, holdsContact))
                found.append(contact);
        }
    }
    return found;
}

QList<PimContact> PimServiceDsiPrivate::contactsByDeviceId(quint64 deviceId) const
{
    const Lock lock(m_mutex);
    return m_phonebooks.value(deviceId).contacts();
}

QList<PimContact> PimServiceDsiPrivate::contactsByPhoneNumber(const QString &number) const
{
    const QString digits = PimPhoneNumber::preparePhoneNumber(number);
    const Lock lock(m_mutex);
    QList<PimContact> found;
    for (const Phonebook &phonebook : m_phonebooks) {
        for (const PimContact &contact : phonebook.contacts()) {
            if (contact.hasPhoneNumber(digits))
                found.append(contact);
        }
    }
    return found;
}

quint16 PimServiceDsiPrivate::validateId(quint16 id) const
{
    Lock lock(m_mutex);
    if (!m_provider)
        return id;

    // The phonebooks may change during a wait. This copy shares their data.
    const QMap<quint64, Phonebook> phonebooks = m_phonebooks;
    quint16 firstValidId = 0;
    for (auto phonebook = phonebooks.cbegin(); phonebook != phonebooks.cend(); ++phonebook) {
        const quint16 validId = phonebook->find(id) ? askDevice(lock, phonebook.key(), id) : 0;
        if (firstValidId == 0)
            firstValidId = validId;
    }
    return firstValidId;
}

/// Waits for its turn and then for the reply, both within one time-out. Returns 0 without one.
quint16 PimServiceDsiPrivate::askDevice(Lock &lock, quint64 deviceId, quint16 id) const
{
    const auto deadline = std::chrono::steady_clock::now() + ValidationTimeout;
    const auto waitUntil = [&](auto isDone) {
        return m_changed.wait_until(lock, deadline, [&] { return !m_provider || isDone(); })
               && m_provider;
    };

    Validation validation{deviceId};
    m_validations.append(&validation);
    if (waitUntil([&] { return m_validations.constFirst() == &validation; })) {
        const int handle = m_provider->requestValidateDvsIds(deviceId, {id});
        validation.isPending = handle != DSI::NoHandle;
        waitUntil([&] { return !validation.isPending; });
        // An answer that is still to come must not pass for that of the next question.
        if (m_provider)
            m_provider->forgetRequest(handle);
    }
    m_validations.removeOne(&validation);
    m_changed.notify_all();
    return validation.validId;
}

void PimServiceDsiPrivate::_q_checkDeviceData(quint64 deviceId, const QList<quint64> &ids)
{
    const Lock lock(m_mutex);
    // Any reply ends the wait, also one that is of no use.
    Validation *validation = m_validations.value(0);
    const bool wasPending = validation && std::exchange(validation->isPending, false);
    if (!wasPending || ids.isEmpty() || deviceId == 0)
        kivCritical() << "Invalid reply when validating ids.";
    else if (deviceId != validation->deviceId)
        kivCritical() << "Got unexpected reply.";
    else
        validation->validId = quint16(ids.first());
    m_changed.notify_all();
}
