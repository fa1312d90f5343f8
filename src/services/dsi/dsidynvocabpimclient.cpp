/*
 * Exchanges vocabulary requests and answers with the phonebook component over DSI. A request goes
 * out through sendRequestFor(), which remembers the device under the request's handle;
 * processResponse() uses the handle of the answer to find that device again. Results are announced
 * by queued calls, so receivers run from the event loop of the client's thread and not inside the
 * DSI callback. The table comes by subscription instead, and is kept under its own mutex for
 * dvsTable() to copy.
 */
#include "services/dsi/dsidynvocabpimclient.h"

#include "platform/io/log.h"
#include "services/dsi/private/dsimembership_p.h"
#include "services/private/recordprinter_p.h"

namespace {

enum RequestId : quint32 { CreateDvs = 0, ValidateDvsIds = 1 };

// Answers to requests count from FirstResponseId, while the table is an attribute, which is
// subscribed to. These numbers are what processResponse() compares with the id in the stream.
enum UpdateId : quint32 {
    DvsCreated = DSI::FirstResponseId,
    DvsIdsValidated = DSI::FirstResponseId + 1,
    DvsTable = DSI::FirstAttributeId,
};

/// An id as the component is asked about it: with room for a text, which stays null.
struct AskedId
{
    quint64 id = 0;
};

CDSIOStream &operator<<(CDSIOStream &stream, AskedId asked)
{
    // The text has to be written although it is empty, because the component expects both fields
    // for each id.
    return stream << asked.id << CQZString();
}

} // namespace

DsiDynVocabPimClient::DsiDynVocabPimClient()
    : CDSIClient("DSpeechOrvPimDynVocab", "PIM", 2, 0)
{
    // Qt must know the type at run time to carry it as an argument of a queued call.
    qRegisterMetaType<DvsTableItem>();
}

DsiDynVocabPimClient::~DsiDynVocabPimClient()
{
    kiv::leaveDsi(this);
    // Emitted from the destructor's body, where the mutexes and members still exist.
    emit aboutToBeDestroyed();
}

QList<DsiDynVocabPimClient::DvsTableItem> DsiDynVocabPimClient::dvsTable() const
{
    const QMutexLocker locker(&m_tableMutex);
    return m_table;
}

int DsiDynVocabPimClient::setNotification(unsigned int id, bool subscribe)
{
    return sendRequest(DSI::REQUEST_NOTIFY, id, subscribe);
}

void DsiDynVocabPimClient::forgetRequest(int handle)
{
    // Dropping the entry is all that happens; nothing is sent to the component.
    takePendingDevice(handle);
}

int DsiDynVocabPimClient::requestCreateDvs(const DsiDynVocabPimClient::DvsTableItem &item,
                                           const QString &filename)
{
    // The vocabulary's id doubles as the device id, so it is both remembered for the answer and
    // sent.
    return sendRequestFor(item.dvsId, CreateDvs, item.dvsId,
                          CQZString(filename.toUtf8().constData()), item.dvsVersion);
}

int DsiDynVocabPimClient::requestValidateDvsIds(qulonglong deviceId, const QList<quint64> &dvsIds)
{
    TQZVector<AskedId> askedIds;
    askedIds.reserve(dvsIds.size());
    for (const quint64 id : dvsIds)
        askedIds.append(AskedId{id});
    return sendRequestFor(deviceId, ValidateDvsIds, askedIds);
}

void DsiDynVocabPimClient::componentConnected()
{
    // Runs at each connection, so the subscription is made anew when the component comes back.
    setNotification(DvsTable, true);
}

void DsiDynVocabPimClient::processResponse(CDSIIStream &stream)
{
    if (stream.result() == DSI::RESULT_INVALID) {
        kivWarning() << "Invalid response:" << stream.id();
        return;
    }

    // Taking the entry also removes it, so a handle is matched once. The table needs no device and
    // ignores the value.
    const quint64 deviceId = takePendingDevice(stream.handle());
    switch (stream.id()) {
    case DvsCreated:
        processCreatedDvs(deviceId, stream);
        break;
    case DvsIdsValidated:
        processValidatedIds(deviceId, stream);
        break;
    case DvsTable:
        processTable(stream);
        break;
    default:
        kivWarning() << "Unhandled response:" << stream.id();
    }
}

template<typename... Values>
int DsiDynVocabPimClient::sendRequestFor(quint64 deviceId, quint32 id, const Values &...values)
{
    // Locked before the send, or the answer could be processed before its entry is there.
    const QMutexLocker locker(&m_pendingMutex);
    const int handle = sendRequest(DSI::REQUEST, id, values...);
    // Without a handle no answer can be matched, so nothing is remembered.
    if (handle != DSI::NoHandle)
        m_pending.insert(handle, deviceId);
    return handle;
}

quint64 DsiDynVocabPimClient::takePendingDevice(int handle)
{
    const QMutexLocker locker(&m_pendingMutex);
    // An unknown handle gives 0, the default value of the hash.
    return m_pending.take(handle);
}

void DsiDynVocabPimClient::processCreatedDvs(quint64 deviceId, CDSIIStream &stream)
{
    CQZString descriptor;
    stream >> descriptor;
    QMetaObject::invokeMethod(this, "dvsCreated", Qt::QueuedConnection, Q_ARG(qulonglong, deviceId),
                              Q_ARG(QString, QString::fromUtf8(descriptor.bytes())));
}

void DsiDynVocabPimClient::processValidatedIds(quint64 deviceId, CDSIIStream &stream)
{
    QList<quint64> ids;
    stream.readCounted([&] {
        // A 32-bit field precedes each id. It is not used, but must be read, or the id would be
        // taken from the wrong bytes.
        quint32 skipped = 0;
        quint64 id = 0;
        stream >> skipped >> id;
        ids.append(id);
    });
    QMetaObject::invokeMethod(this, "dvsIdsValidated", Qt::QueuedConnection,
                              Q_ARG(qulonglong, deviceId), Q_ARG(QList<quint64>, ids));
}

void DsiDynVocabPimClient::processTable(CDSIIStream &stream)
{
    // The table is read into a local list first, so that the mutex is held only for the swap and
    // readers never see half a table.
    QList<DvsTableItem> table;
    stream.readCounted([&] {
        DvsTableItem item;
        stream >> item.dvsId >> item.dvsVersion >> item.isOnline;
        table.append(item);
    });

    QMutexLocker locker(&m_tableMutex);
    m_table = std::move(table);
    // Released before the announcement, as the lock only guards m_table.
    locker.unlock();
    QMetaObject::invokeMethod(this, "dvsTableChanged", Qt::QueuedConnection);
}

QDebug &operator<<(QDebug &debug, const DsiDynVocabPimClient::DvsTableItem &item)
{
    return kiv::RecordPrinter(debug, "DsiDynVocabPimClient::DvsTableItem")
        .field("dvsId", item.dvsId)
        .field("dvsVersion", item.dvsVersion)
        .field("isOnline", item.isOnline)
        .end();
}
