#pragma once

#include "platform/export.h"
#include "platform/records/record.h"

#include <QList>
#include <QMetaType>
#include <QString>

/// One entry of the navigation unit's report on the versions of its map databases.
struct DatabaseVersionResult
{
    enum RecordId : quint16 { EmptyEntry = 0xFFFF };
    enum Kind : quint8 { NotAMap = 4 };
    enum UpdateState : quint8 { Idle = 0, Updating = 1 };

    quint16 recordId = 0;
    quint16 word2 = 0;
    quint8 byte1 = 0;
    quint32 longValue = 0;
    quint8 kind = 0;
    quint8 byte2 = 0;
    quint8 updateState = Idle;
    quint8 byte3 = 0;
    QString text1;
    QString text2;
    QString text3;
    QString text4;

    KIV_RECORD(DatabaseVersionResult, recordId, word2, byte1, longValue, kind, byte2, updateState,
               byte3, text1, text2, text3, text4)
};

using DatabaseVersionResultList = QList<DatabaseVersionResult>;

KIV_PLATFORM_EXPORT QDebug &operator<<(QDebug &debug, const DatabaseVersionResult &result);

Q_DECLARE_METATYPE(DatabaseVersionResult)
