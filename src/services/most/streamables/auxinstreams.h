#pragma once

#include "platform/most/mostdatastream.h"
#include "services/most/auxincontroller.h"

// How the AuxIn records travel on the bus. They are registered when the library is loaded. A
// DeviceInfo and a SessionState are only ever received: writing one is an error.

KIV_SERVICES_EXPORT MostDataStream &operator>>(MostDataStream &stream,
                                               AuxInController::QueryData &queryData);
KIV_SERVICES_EXPORT MostDataStream &operator<<(MostDataStream &stream,
                                               AuxInController::QueryData queryData);

KIV_SERVICES_EXPORT MostDataStream &operator>>(MostDataStream &stream,
                                               AuxInController::SearchFlags &flags);
KIV_SERVICES_EXPORT MostDataStream &operator<<(MostDataStream &stream,
                                               AuxInController::SearchFlags flags);

KIV_SERVICES_EXPORT MostDataStream &operator>>(MostDataStream &stream,
                                               AuxInController::DeviceInfo &device);
KIV_SERVICES_EXPORT MostDataStream &operator<<(MostDataStream &stream,
                                               const AuxInController::DeviceInfo &device);

KIV_SERVICES_EXPORT MostDataStream &operator>>(MostDataStream &stream,
                                               AuxInController::SessionState &state);
KIV_SERVICES_EXPORT MostDataStream &operator<<(MostDataStream &stream,
                                               const AuxInController::SessionState &state);

KIV_SERVICES_EXPORT MostDataStream &operator>>(MostDataStream &stream,
                                               AuxInController::MetaDataQueryFilter &filter);
KIV_SERVICES_EXPORT MostDataStream &operator<<(MostDataStream &stream,
                                               const AuxInController::MetaDataQueryFilter &filter);

KIV_SERVICES_EXPORT MostDataStream &operator>>(MostDataStream &stream,
                                               AuxInController::AudioMetaData &page);
KIV_SERVICES_EXPORT MostDataStream &operator<<(MostDataStream &stream,
                                               const AuxInController::AudioMetaData &page);
