#pragma once

#include "platform/records/record.h"

#include <QDateTime>

/// An entry of a phone's call list.
struct Call
{
    quint16 id = 0;
    QString name;
    QString phoneNumber;
    int phoneType = 0;
    QDateTime dateTime; ///< Invalid if the phone gave none.
    int callType = 0;
    quint8 deviceId = 0;
    quint16 contactId = 0;
    bool pictureAvailable = false;
    quint8 trialCount = 0;
    /// The address of the phone that deviceId names. It is neither streamed nor compared.
    QByteArray bluetoothAddress;

    KIV_RECORD(Call, id, name, phoneNumber, phoneType, dateTime, callType, deviceId, contactId,
               pictureAvailable, trialCount)
};
