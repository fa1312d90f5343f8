#pragma once

#include "platform/records/record.h"

#include <QString>

enum class WaveBandExt : int { None = 0, FM = 1, MW = 2, SW = 4 };

/// A station of the AM/FM tuner.
struct WaveBand
{
    enum SenderInfo : int { NoName = 0, BroadcastName = 1, StoredName = 2 };
    /// Europe and North America number their programme types differently.
    enum ProgramTypeTable : int { RdsTable = 0, RbdsTable = 1 };
    enum Drm : int { NoDrm = 0, DrmAvailable = 1 };
    enum HdMode : int { Analog = 0, Hybrid = 1, AllDigital = 2 };
    enum HdReception : int { NoHdSignal = 0, HdSignal = 1 };
    enum HdChannel : int { NoHdChannel = 0, MainHdChannel = 1 };

    bool selected = false;
    QString stationName;
    SenderInfo senderInfo = NoName;
    quint32 frequency = 0; ///< In kHz.
    quint16 programIdentification = 0;
    ProgramTypeTable programTypeTable = RdsTable;
    quint8 programType = 0;
    quint8 receptionQuality = 0;
    bool receptionPossible = false;
    Drm drm = NoDrm;
    bool hasTrafficProgram = false;
    HdMode hdMode = Analog;
    HdReception hdReception = NoHdSignal;
    HdChannel hdChannel = NoHdChannel;
    bool isNewlyStored = false;
    /// The band in whose list the station arrived. It is neither streamed nor compared.
    WaveBandExt currentWaveBand = WaveBandExt::None;

    KIV_RECORD(WaveBand, selected, stationName, senderInfo, frequency, programIdentification,
               programTypeTable, programType, receptionQuality, receptionPossible, drm,
               hasTrafficProgram, hdMode, hdReception, hdChannel, isNewlyStored)
};
