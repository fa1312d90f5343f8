#pragma once

#include "platform/most/mostdatastream.h"
#include "services/most/tvtunercontroller.h"

KIV_SERVICES_EXPORT MostDataStream &operator<<(MostDataStream &stream,
                                               const TvTunerController::TvProgram &program);
KIV_SERVICES_EXPORT MostDataStream &operator>>(MostDataStream &stream,
                                               TvTunerController::TvProgram &program);

KIV_SERVICES_EXPORT QDebug &operator<<(QDebug &debug, const TvTunerController::TvProgram &program);
