#pragma once

#include "platform/export.h"
#include "platform/records/record.h"

#include <QByteArray>

namespace Most {

/// Operation types. Properties and methods give the same numbers different names.
enum OpType : quint8 {
    Set = 0x0,
    Get = 0x1,
    SetGet = 0x2,
    Status = 0xC,

    Start = 0x0,
    StartResult = 0x2,
    StartResultAck = 0x6,
    ErrorAck = 0x9,
    ProcessingAck = 0xA,
    Result = 0xC,
    ResultAck = 0xD,

    Error = 0xF,
};

/// The function through which every block takes subscriptions. Its payload is a
/// NotificationControl, the subscriber's address and a 12-bit function id padded to 16 bits.
constexpr quint16 NotificationFunction = 0x001;
enum NotificationControl : quint8 { SetFunction = 0x01, ClearFunction = 0x03 };

} // namespace Most

/// One instance of a function block.
struct MostBlock
{
    quint8 fblockId = 0;
    quint8 instanceId = 0;

    KIV_RECORD(MostBlock, fblockId, instanceId)
};

struct MostMessage
{
    MostBlock block;
    quint16 functionId = 0;
    quint8 opType = 0;
    QByteArray payload;
};

/// The way out to the bus. The way in is MostServiceManager.
class KIV_PLATFORM_EXPORT MostTransport
{
public:
    virtual ~MostTransport() = default;

    /// Called on the thread of the sending controller. It may answer before it returns.
    virtual void send(const MostMessage &message) = 0;
};
