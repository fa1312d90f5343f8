#pragma once

#include "platform/export.h"

#include <QMetaType>

namespace DSI {

enum ResultType : quint32 {
    RESULT_NOP = 0,
    RESULT_DSI_IMPORT = 1,
    RESULT_OK = 512,
    RESULT_INVALID = 513,
    RESULT_DATA_OK = 514,
    RESULT_DATA_INVALID = 515,
    RESULT_REQUEST_ERROR = 516,
    RESULT_REQUEST_BUSY = 517,
};

enum RequestType : quint32 {
    REQUEST = 256,
    REQUEST_NOTIFY = 257, ///< Subscribes to an id with the value 1, and unsubscribes with 0.
};

enum Command : quint32 { DataRequest = 7, DataResponse = 8 };
enum DataStateType : int { DATA_NOT_AVAILABLE = 0, DATA_INVALID = 1, DATA_OK = 2 };
enum UpdateType : int { UPDATE_COMPLETE = 0 };
enum InternalEvent : int { ComponentConnected, ComponentDisconnected };

/// Requests are numbered from 0; responses and attributes are numbered from these.
constexpr quint32 FirstResponseId = 0x80000000;
constexpr quint32 FirstAttributeId = 0xC0000000;

/// What a request returns when it was not sent, and what a message that answers none carries.
constexpr int NoHandle = -1;

/// The name of \a result, such as "RESULT_OK", or "UNKNOWN".
KIV_PLATFORM_EXPORT const char *toString(ResultType result);

} // namespace DSI

Q_DECLARE_METATYPE(DSI::ResultType)
