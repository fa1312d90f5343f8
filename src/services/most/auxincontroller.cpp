/*
 * Looks up the name of a media item by its uuid through a chain of asynchronous bus calls: open a
 * session, start a filtered query, wait for a session state that reports results, fetch the rows
 * page by page, close the session. Each lookup is an entry in m_requests, keyed by uuid, with the
 * ids of its session and query and the handle of its latest call. Answers find their entry by that
 * handle, session states by the query id. An entry with data is answered, one without is pending,
 * and a failed one is removed. Whether a device is ready is tracked separately.
 */
#include "services/most/auxincontroller.h"

#include "platform/io/log.h"
#include "platform/most/mostbytestream.h"
#include "services/most/private/positionedlist_p.h"
#include "services/most/streamables/auxinstreams.h"

#include <optional>

namespace {

using FieldDataRequest = AuxInController::FieldDataRequest;
using FilterField = AuxInController::FilterField;

constexpr quint8 FBlockId = 0x24;

enum FunctionId : quint16 {
    DeviceInfoProperty = 0xC9A,
    SessionStateProperty = 0xCA0,
    OpenSessionMethod = 0xCA1,
    CloseSessionMethod = 0xCA2,
    QuerySessionMethod = 0xCA3,
    QuerySessionDataMethod = 0xCA4,
};

/// Our number among the clients of the block.
constexpr quint8 OwnControllerId = 4;
constexpr quint32 LookupSelector = 0xFFFFFFFF;
// The number of rows asked for at a time; an answer states its own count, and paging goes by that.
constexpr quint16 PageSize = 100;

// Sets one bit per field, with the field's number as its position. A number of 128 or more has no
// bit and is left out without notice.
QBitArray maskOf(std::initializer_list<FilterField> fields)
{
    QBitArray mask(128);
    for (const FilterField field : fields) {
        if (field < mask.size())
            mask.setBit(field);
    }
    return mask;
}

// The size is checked first, because QBitArray::testBit() must not be called with an index past
// the end.
bool hasField(const AuxInController::AudioMetaData &page, FilterField field)
{
    return field < page.fields.size() && page.fields.testBit(field);
}

/// The text that \a request asks for, if its item is on \a page. A pair that is none is logged
/// under the \a signature of the operation that took the page.
std::optional<QString> findName(const AuxInController::AudioMetaData &page,
                                const FieldDataRequest &request, const char *signature)
{
    // The two lists are parallel columns: row n of one belongs to row n of the other. With
    // different lengths the pairing is lost, so the page counts as having no match.
    const QList<QVariant> ids = page.values.value(request.idField);
    const QList<QVariant> names = page.values.value(request.dataField);
    if (ids.size() != names.size())
        return {};

    // toHex() writes lower-case digits without separators, so the uuid of the request must be
    // written that way: the bytes 0A FF match "0aff", but not "0AFF". A pair of the wrong types is
    // logged and skipped, and the later rows are still searched.
    for (int row = 0; row < ids.size(); ++row) {
        const QVariant &id = ids.at(row);
        const QVariant &name = names.at(row);
        if (id.userType() != qMetaTypeId<MostShortByteStream>()
            || name.userType() != QMetaType::QString) {
            kivCriticalIn(signature) << "Incompatible lists!" << id.typeName() << name.typeName();
        } else if (id.value<MostShortByteStream>().bytes.toHex() == request.uuid) {
            return name.toString();
        }
    }
    return {};
}

// Searches all requests for the one whose member, chosen by the pointer, equals the key. Without a
// match the uuid is empty, which is never the key of a request. A query id of 0 means that there
// is no query yet, so cacheSessionQuery() and checkSessionQueryStates() sort it out before they
// search.
template<typename Key>
QByteArray uuidWith(const QHash<QByteArray, FieldDataRequest> &requests,
                    Key FieldDataRequest::*field, Key key)
{
    for (const FieldDataRequest &request : requests) {
        if (request.*field == key)
            return request.uuid;
    }
    return {};
}

} // namespace

AuxInController::AuxInController(Instance instance)
    : AbstractMostController(FBlockId, instance, false, 0, 0)
{
    addMostAckMethod(OpenSessionMethod, "openSession");
    addMostAckMethod(CloseSessionMethod, "closeSession");
    addMostAckMethod(QuerySessionMethod, "querySession");
    addMostAckMethod(QuerySessionDataMethod, "querySessionData");
    addMostProperty(DeviceInfoProperty, "deviceInfo");
    addMostProperty(SessionStateProperty, "sessionState");

    // The notifications are requested at each connection. When the connection is lost, pending
    // lookups are dropped, as they would otherwise wait for answers to calls made before.
    connect(this, SIGNAL(connected(quint16)), SLOT(subscribeToDevice()));
    connect(this, SIGNAL(disconnected()), SLOT(dropUnansweredRequests()));
    connect(this, SIGNAL(openSessionSucceeded(SenderHandle,quint8,quint16)),
                         SLOT(cacheSession(SenderHandle,quint8,quint16)));
    connect(this, SIGNAL(openSessionFailed(SenderHandle,quint8,QByteArray)),
                         SLOT(checkSessionError(SenderHandle,quint8)));
    connect(this, SIGNAL(closeSessionSucceeded(SenderHandle)), SLOT(cleanupSession(SenderHandle)));
    connect(this, SIGNAL(querySessionSucceeded(SenderHandle,quint16)),
                         SLOT(cacheSessionQuery(SenderHandle,quint16)));
    connect(this, SIGNAL(querySessionFailed(SenderHandle,quint8,QByteArray)),
                         SLOT(checkSessionError(SenderHandle,quint8)));
    connect(this, SIGNAL(querySessionDataSucceeded(SenderHandle,quint32,quint16,quint32,AuxInController::QueryData,QByteArray)),
                         SLOT(cacheQueryData(SenderHandle,quint32,quint16,quint32,AuxInController::QueryData,QByteArray)));
    connect(this, SIGNAL(querySessionDataFailed(SenderHandle,quint8,QByteArray)),
                         SLOT(checkQueryDataError(SenderHandle,quint8,QByteArray)));
    connect(this, SIGNAL(deviceInfoChanged(quint8,quint8,QList<AuxInController::DeviceInfo>)),
                         SLOT(checkDeviceState(quint8,quint8,QList<AuxInController::DeviceInfo>)));
    connect(this,
            SIGNAL(sessionStateChanged(quint16,quint8,QList<AuxInController::SessionState>)),
                   SLOT(checkSessionStates(quint16,quint8,QList<AuxInController::SessionState>)));
}

// Only starts the lookup: the handle from openSession() is stored with the request, and
// cacheSession() carries on when the answer to it arrives. A second request for the same uuid
// replaces the first, whose handle then matches nothing. Poll hasFailed() and hasReply() for the
// outcome, then collect it with fieldData().
void AuxInController::requestFieldDataById(const QByteArray &uuid, FilterField dataField,
                                           FilterField idField)
{
    kivDebug() << "Requesting data for id:" << uuid;
    // An empty uuid stands for "no lookup", so no answer could ever be matched to it.
    if (!uuid.isEmpty())
        m_requests.insert(uuid, {uuid, dataField, idField, openSession()});
}

// Data is stored only when it is not empty, so empty data means that no answer has come. An
// unknown uuid yields a default request and thus false.
bool AuxInController::hasReply(const QByteArray &uuid) const
{
    return !m_requests.value(uuid).data.isEmpty();
}

// A failed request is removed, so absence is the sign of failure. This is also true for a uuid
// that was never requested or whose data has been collected, so ask before calling fieldData().
bool AuxInController::hasFailed(const QByteArray &uuid) const
{
    return !m_requests.contains(uuid);
}

// Hands over the answer once: the request is removed with it, and a second call returns nothing.
// Called before the answer is there, it gives up the lookup.
QByteArray AuxInController::fieldData(const QByteArray &uuid)
{
    return m_requests.take(uuid).data;
}

// Each step of a lookup overwrites the stored handle, so this finds the request by its latest call
// alone; a late answer to an earlier call finds none.
QByteArray AuxInController::senderHandleToUuid(const SenderHandle &handle) const
{
    return uuidWith(m_requests, &FieldDataRequest::senderHandle, handle);
}

QByteArray AuxInController::queryIdToUuid(quint16 queryId) const
{
    return uuidWith(m_requests, &FieldDataRequest::queryId, queryId);
}

SenderHandle AuxInController::openSession()
{
    return methodStartResult(OpenSessionMethod, Q_ARG(quint8, OwnControllerId));
}

SenderHandle AuxInController::closeSession(quint16 sessionId)
{
    // Session id 0 stands for no session. Nothing is sent then, and the caller gets a default
    // handle.
    if (sessionId == 0) {
        kivWarning() << "No session is open to be closed.";
        return {};
    }
    return methodStartResult(CloseSessionMethod, Q_ARG(quint8, OwnControllerId),
                             Q_ARG(quint16, sessionId));
}

SenderHandle AuxInController::querySession(quint16 sessionId, SearchFlags searchFlags,
                                           const MetaDataQueryFilter &filter)
{
    if (sessionId == 0) {
        kivWarning() << "SessionId is not valid.";
        return {};
    }
    // AudioQueryData asks for audio rows, the one kind that cacheQueryData() decodes.
    return methodStartResult(QuerySessionMethod, Q_ARG(AuxInController::SearchFlags, searchFlags),
                             Q_ARG(quint16, sessionId),
                             Q_ARG(AuxInController::QueryData, AudioQueryData),
                             Q_ARG(AuxInController::MetaDataQueryFilter, filter));
}

// Asks for count rows of the result from row start, where 0 is the first row. The answer arrives
// in cacheQueryData().
SenderHandle AuxInController::querySessionData(quint16 queryId, quint32 start, quint16 count)
{
    if (queryId == 0) {
        kivWarning() << "QueryId is not valid.";
        return {};
    }
    return methodStartResult(QuerySessionDataMethod, Q_ARG(quint32, start), Q_ARG(quint16, count),
                             Q_ARG(quint16, queryId));
}

void AuxInController::subscribeToDevice()
{
    setNotificationEnabled(DeviceInfoProperty, true);
    setNotificationEnabled(SessionStateProperty, true);
}

void AuxInController::cacheSession(SenderHandle handle, quint8, quint16 sessionId)
{
    FieldDataRequest *request = requestAnsweredBy(handle, Q_FUNC_INFO);
    if (!request)
        return;

    // The session id must be stored before the query is started, since the query reads it from the
    // request. If no valid handle comes back, no answer can be matched to the request any more, so
    // it is dropped and hasFailed() turns true.
    request->sessionId = sessionId;
    queryByFieldDataRequest(*request);
    if (!request->senderHandle.isValid())
        dropUnlessAnswered(request->uuid);
}

// Nothing is left to do for a lookup here: finish() has already kept or dropped its request when
// it asked for the session to be closed.
void AuxInController::cleanupSession(SenderHandle) {}

void AuxInController::cacheSessionQuery(SenderHandle handle, quint16 queryId)
{
    FieldDataRequest *request = requestAnsweredBy(handle, Q_FUNC_INFO);
    if (!request)
        return;
    if (queryId == 0) {
        kivWarning() << "QueryId is not valid.";
        finish(*request);
        return;
    }

    // The block uses an id again while an answer that came under it may still wait for the host.
    if (const QByteArray previous = queryIdToUuid(queryId); hasReply(previous))
        m_requests.find(previous)->queryId = 0;
    // The rows are not fetched yet. checkSessionQueryStates() does that once a session state with
    // this query id reports ResultsReady.
    request->queryId = queryId;
}

void AuxInController::queryByFieldDataRequest(FieldDataRequest &request)
{
    MetaDataQueryFilter filter;
    filter.selector = LookupSelector;
    // The id field is requested along with the data, though the filter already names the id,
    // because findName() compares the id of each row before it accepts a name.
    filter.resultFields = maskOf({request.dataField, request.idField});
    filter.filterFields = maskOf({request.idField});
    // The filter takes the raw bytes, not the hex text: the uuid "0aff" is sent as the two bytes
    // 0A FF.
    filter.filterValues = {
        QVariant::fromValue(MostShortByteStream{QByteArray::fromHex(request.uuid)})};
    request.senderHandle = querySession(request.sessionId, FilteredSearch, filter);
}

void AuxInController::cacheQueryData(SenderHandle handle, quint32 start, quint16 count,
                                     quint32 total, QueryData queryData, const QByteArray &data)
{
    FieldDataRequest *request = requestAnsweredBy(handle, Q_FUNC_INFO);
    if (!request)
        return;

    std::optional<QString> name;
    if (queryData == AudioQueryData) {
        AudioMetaData page;
        MostDataStream stream(data);
        stream >> page;
        if (stream.status() == MostDataStream::CutRecordDropped)
            kivWarning() << "Dropping the last row of a page of" << data.size()
                         << "bytes, cut short";
        // Both columns are needed to match a row. If the page lacks one, the lookup is ended as
        // failed and no further page is requested.
        if (!hasField(page, request->dataField) || !hasField(page, request->idField)) {
            kivWarning() << "Data incomplete.";
            finish(*request);
            return;
        }
        name = findName(page, *request, Q_FUNC_INFO);
    } else {
        kivWarning() << "Invalid query data:" << int(queryData);
    }

    // Pages are requested until a row matches or the total is reached: with 250 rows, the next
    // starts are 100 and 200, and then 200 + 50 = 250 ends it. The test against start also stops
    // on a page of 0 rows, which would otherwise be requested for ever, and on a sum that wraps
    // around.
    const quint32 nextStart = start + count;
    if (!name && start < nextStart && nextStart < total) {
        request->senderHandle = querySessionData(request->queryId, nextStart, PageSize);
        return;
    }

    // A row with an empty name is a match and ends the paging, but it leaves no data, so the
    // lookup counts as failed. The data must be stored before finish() is called, which drops a
    // request without any.
    if (name && !name->isEmpty())
        request->data = name->toUtf8();
    else
        kivDebug() << "Failed to match name for item" << request->uuid;
    finish(*request);
}

// One ready device in the report is enough, and an empty report means not ready. The positions are
// ignored: each report is judged by itself.
void AuxInController::checkDeviceState(quint8, quint8, const QList<DeviceInfo> &devices)
{
    const auto readyDevice = std::find_if(devices.cbegin(), devices.cend(), [](const auto &device) {
        return device.status == DeviceInfo::Ready;
    });
    const bool ready = readyDevice != devices.cend();
    if (ready)
        kivDebug() << *readyDevice;
    // std::exchange() stores the new state and returns the old one, so readyChanged() is emitted
    // on a change and not for each report.
    if (std::exchange(m_ready, ready) != ready)
        emit readyChanged();
}

void AuxInController::checkQueryDataError(SenderHandle handle, quint8, const QByteArray &)
{
    // An unknown handle gives an empty uuid, for which requestFieldDataById() never stores a
    // request, so nothing is dropped then.
    dropUnlessAnswered(senderHandleToUuid(handle));
}

void AuxInController::checkSessionStates(quint16 rowId, quint8, const QList<SessionState> &states)
{
    QList<SessionState> changed = states;
    kiv::dropEndRecord(changed, &SessionState::id);
    // The known states must be gathered before the merge below; afterwards the reported states
    // would be among them and none would pass as changed. Leaving out the unchanged ones keeps a
    // repeated ResultsReady from fetching the first page again.
    const kiv::RecordSet known(m_sessionStates);
    const auto isKnown = [&known](const SessionState &state) { return known.contains(state); };
    changed.erase(std::remove_if(changed.begin(), changed.end(), isKnown), changed.end());

    // An empty report is merged only when it stands for the whole list; at any other row it leaves
    // the stored states alone.
    if (rowId == kiv::WholeList || !states.isEmpty())
        kiv::mergeInto(m_sessionStates, rowId, states);
    checkSessionQueryStates(changed);
}

void AuxInController::checkSessionQueryStates(const QList<SessionState> &states)
{
    for (const SessionState &state : states) {
        // The report also covers sessions of other controllers, and sessions of ours that have no
        // query; neither belongs to a lookup.
        if (state.controller != OwnControllerId || state.queryId == 0)
            continue;
        // The request is looked up afresh for each state, because finish() may have removed it
        // while an earlier state was handled.
        const auto request = m_requests.find(queryIdToUuid(state.queryId));
        if (request == m_requests.end())
            continue;

        // Fetching starts at row 0, and the new handle lets cacheQueryData() find the request.
        // With any other status the lookup keeps waiting for a later report.
        if (state.queryStatus == SessionState::ResultsReady)
            request->senderHandle = querySessionData(request->queryId, 0, PageSize);
        else if (state.queryStatus == SessionState::ClosedOrFailed)
            finish(*request);
    }
}

// Serves failures of both openSession and querySession. finish() closes the session only if its id
// has been stored, so it copes with either case.
void AuxInController::checkSessionError(SenderHandle handle, quint8 errorCode)
{
    if (FieldDataRequest *request = requestAnsweredBy(handle, Q_FUNC_INFO)) {
        kivWarning() << "The lookup of" << request->uuid << "failed with error" << errorCode;
        finish(*request);
    }
}

void AuxInController::dropUnansweredRequests()
{
    // The keys are copied first, because requests are erased during the loop. Those with an answer
    // stay until the host collects it.
    const QList<QByteArray> uuids = m_requests.keys();
    for (const QByteArray &uuid : uuids)
        dropUnlessAnswered(uuid);
}

// Returns a pointer into m_requests, or null if the answer belongs to no current request, for
// instance one already collected. The pointer must not be used once finish() or
// dropUnlessAnswered() has run, as they may erase the request.
AuxInController::FieldDataRequest *AuxInController::requestAnsweredBy(SenderHandle handle,
                                                                      const char *signature)
{
    const auto request = m_requests.find(senderHandleToUuid(handle));
    if (request == m_requests.end()) {
        kivDebugIn(signature) << "No matching uuid found.";
        return nullptr;
    }
    return &*request;
}

/// Closes the session of \a request. One without an answer has failed, and is gone afterwards.
void AuxInController::finish(FieldDataRequest &request)
{
    // An answered request closes its session too, and stays in the map. Its handle is now that of
    // the closing call, so later answers to the query no longer match.
    if (request.sessionId != 0)
        request.senderHandle = closeSession(request.sessionId);
    dropUnlessAnswered(request.uuid);
}

// The uuid may be a reference into the very request that is erased here, so it must not be read
// after the erase. A uuid without a request is ignored.
void AuxInController::dropUnlessAnswered(const QByteArray &uuid)
{
    const auto request = m_requests.constFind(uuid);
    if (request != m_requests.cend() && request->data.isEmpty())
        m_requests.erase(request);
}
