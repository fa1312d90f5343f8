#pragma once

#include "platform/most/abstractmostcontroller.h"
#include "services/export.h"
#include "services/metatype.h"

#include <QBitArray>
#include <QMap>
#include <QVariant>

/// Looks up one text of one media item on an AuxIn device, and watches whether a device is ready.
/// AuxInControllerFactory creates one for each instance of the function block.
///
/// Start a lookup with requestFieldDataById(), and poll hasReply() and hasFailed() while the event
/// loop runs. An item's uuid is its id in lower-case hexadecimal digits.
class KIV_SERVICES_EXPORT AuxInController : public AbstractMostController
{
    Q_OBJECT

public:
    enum Instance : quint8 {
        CardSlot1 = 12,
        CardSlot2 = 13,
        DiscDrive = 14,
        HardDisk = 15,
        Usb1 = 64,
        Usb2,
        Usb3,
        ChangerSlot1 = 80,
        ChangerSlot2,
        ChangerSlot3,
        ChangerSlot4,
        ChangerSlot5,
        ChangerSlot6,
        Bluetooth = 96,
    };

    /// The device's number of a metadata field, and the field's bit in a mask. Fields 0, 2, 4, 6,
    /// 9, 13 and 23 hold ids, 1, 3, 5, 8, 12 and 22 texts, and 28 an AudioType.
    enum FilterField : quint16 { UnsetField = 65535 };

    enum Search : quint32 { FilteredSearch = 0x2 };
    Q_DECLARE_FLAGS(SearchFlags, Search)

    enum QueryData : quint8 { AudioQueryData = 1 };

    /// The device's own numbering; the library passes it on as it is.
    enum AudioType : quint32 {};

    struct DeviceInfo
    {
        enum Status : int { Ready = 2 };

        quint8 number = 0;
        int status = 0;
        int type = 0;
        int connectionType = 0;
        QString name;

        KIV_RECORD(DeviceInfo, number, status, type, connectionType, name)
    };

    struct SessionState
    {
        enum QueryStatus : int { ResultsReady = 2, ClosedOrFailed = 3 };

        quint16 id = 0;
        int controller = 0; ///< The client that owns the session.
        quint16 sessionId = 0;
        quint16 queryId = 0;
        int queryStatus = ClosedOrFailed;
        int queryType = 0;
        quint8 queryError = 255;

        KIV_RECORD(SessionState, id, controller, sessionId, queryId, queryStatus, queryType,
                   queryError)
    };

    /// One lookup.
    struct FieldDataRequest
    {
        FieldDataRequest() = default;
        FieldDataRequest(const QByteArray &uuid, FilterField dataField, FilterField idField,
                         SenderHandle senderHandle)
            : uuid(uuid)
            , dataField(dataField)
            , idField(idField)
            , senderHandle(senderHandle)
        {
        }

        QByteArray uuid;
        FilterField dataField = UnsetField;
        FilterField idField = UnsetField;
        SenderHandle senderHandle; ///< Of the last call that was made for it.
        quint16 sessionId = 0;
        quint16 queryId = 0;
        QByteArray data; ///< The answer, in UTF-8.
    };

    struct MetaDataQueryFilter
    {
        quint32 selector = 0;
        QBitArray resultFields;
        QBitArray filterFields;
        QList<QVariant> filterValues; ///< One for each bit of filterFields, the lowest first.
        QMap<FilterField, QVariant> filterMap; ///< The same, in a filter that was read.
    };

    /// A page of results.
    struct AudioMetaData
    {
        QBitArray fields;
        QHash<FilterField, QList<QVariant>> values; ///< For each field, its value in each row.
    };

    struct Playlist
    {
        Playlist() = default;
        Playlist(const QByteArray &id, const QString &name)
            : id(id)
            , name(name)
        {
        }

        QByteArray id;
        QString name;

        KIV_RECORD(Playlist, id, name)
    };

    struct IdString
    {
        IdString() = default;
        IdString(const QByteArray &id, const QString &name)
            : id(id)
            , name(name)
        {
        }

        bool isEmpty() const { return id.isEmpty() && name.isEmpty(); }

        QByteArray id;
        QString name;

        KIV_RECORD(IdString, id, name)
    };

    struct Track
    {
        bool isEmpty() const { return *this == Track(); }
        bool operator<(const Track &other) const { return qstrcmp(title.id, other.title.id) < 0; }

        IdString title;
        IdString album;
        IdString artist;
        IdString genre;
        IdString composer;

        KIV_RECORD(Track, title, album, artist, genre, composer)
    };

    explicit AuxInController(AuxInController::Instance instance);

    /// Starts to look for the text in \a dataField of the item whose \a idField holds \a uuid. An
    /// earlier lookup of the same uuid is dropped. One that is started while the block is away
    /// waits for it, and one that is under way when the block leaves fails.
    void requestFieldDataById(const QByteArray &uuid, AuxInController::FilterField dataField,
                              AuxInController::FilterField idField);
    bool hasReply(const QByteArray &uuid) const;
    /// Whether there is no lookup of \a uuid: it has failed, was never started, or was ended.
    bool hasFailed(const QByteArray &uuid) const;
    /// Ends the lookup and returns its answer in UTF-8, which is empty if there is none.
    QByteArray fieldData(const QByteArray &uuid);

    /// The uuid of the lookup that has this handle or query, or an empty one.
    QByteArray senderHandleToUuid(const SenderHandle &handle) const;
    QByteArray queryIdToUuid(quint16 queryId) const;

public Q_SLOTS:
    // For an id of 0 these send nothing, and return a default handle.
    SenderHandle openSession();
    SenderHandle closeSession(quint16 sessionId);
    SenderHandle querySession(quint16 sessionId, AuxInController::SearchFlags searchFlags,
                              const AuxInController::MetaDataQueryFilter &filter);
    SenderHandle querySessionData(quint16 queryId, quint32 start, quint16 count);

    void subscribeToDevice();
    void cacheSession(SenderHandle handle, quint8 controllerId, quint16 sessionId);
    void cleanupSession(SenderHandle handle);
    void cacheSessionQuery(SenderHandle handle, quint16 queryId);
    void queryByFieldDataRequest(AuxInController::FieldDataRequest &request);
    void cacheQueryData(SenderHandle handle, quint32 start, quint16 count, quint32 total,
                        AuxInController::QueryData queryData, const QByteArray &data);
    void checkDeviceState(quint8 rowId, quint8 columnId,
                          const QList<AuxInController::DeviceInfo> &devices);
    void checkQueryDataError(SenderHandle handle, quint8 errorCode, const QByteArray &errorInfo);
    void checkSessionStates(quint16 rowId, quint8 columnId,
                            const QList<AuxInController::SessionState> &states);
    void checkSessionQueryStates(const QList<AuxInController::SessionState> &states);

Q_SIGNALS:
    /// The block has got its first ready device, or has lost its last.
    void readyChanged();

    // From the bus: each signature is the layout of a payload.

    void deviceInfoChanged(quint8 rowId, quint8 columnId,
                           const QList<AuxInController::DeviceInfo> &devices);
    void sessionStateChanged(quint16 rowId, quint8 columnId,
                             const QList<AuxInController::SessionState> &queries);
    void openSessionSucceeded(SenderHandle handle, quint8 controllerId, quint16 sessionId);
    void openSessionFailed(SenderHandle handle, quint8 errorCode, const QByteArray &errorInfo);
    void closeSessionSucceeded(SenderHandle handle);
    void querySessionSucceeded(SenderHandle handle, quint16 queryId);
    void querySessionFailed(SenderHandle handle, quint8 errorCode, const QByteArray &errorInfo);
    void querySessionDataSucceeded(SenderHandle handle, quint32 start, quint16 count, quint32 total,
                                   AuxInController::QueryData queryData, const QByteArray &data);
    void querySessionDataFailed(SenderHandle handle, quint8 errorCode, const QByteArray &errorInfo);

private Q_SLOTS:
    void checkSessionError(SenderHandle handle, quint8 errorCode);
    void dropUnansweredRequests();

private:
    /// The request that \a handle answers. None is logged under the \a signature of the caller.
    FieldDataRequest *requestAnsweredBy(SenderHandle handle, const char *signature);
    void finish(FieldDataRequest &request);
    void dropUnlessAnswered(const QByteArray &uuid);

    bool m_ready = false;
    QHash<QByteArray, FieldDataRequest> m_requests;
    QList<SessionState> m_sessionStates;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(AuxInController::SearchFlags)

KIV_SERVICES_EXPORT QDebug &operator<<(QDebug &debug, const AuxInController::DeviceInfo &device);
KIV_SERVICES_EXPORT QDebug &operator<<(QDebug &debug, const AuxInController::SessionState &state);
KIV_SERVICES_EXPORT QDebug &operator<<(QDebug &debug, const AuxInController::Playlist &playlist);
KIV_SERVICES_EXPORT QDebug &operator<<(QDebug &debug, const AuxInController::IdString &idString);
KIV_SERVICES_EXPORT QDebug &operator<<(QDebug &debug, const AuxInController::Track &track);

KIV_DECLARE_METATYPE(AuxInController::AudioMetaData)
KIV_DECLARE_METATYPE(AuxInController::AudioType)
KIV_DECLARE_METATYPE(AuxInController::DeviceInfo)
KIV_DECLARE_METATYPE(AuxInController::MetaDataQueryFilter)
KIV_DECLARE_METATYPE(AuxInController::QueryData)
KIV_DECLARE_METATYPE(AuxInController::SearchFlags)
KIV_DECLARE_METATYPE(AuxInController::SessionState)
