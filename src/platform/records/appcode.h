#pragma once

#include <QtGlobal>

/// The codes under which applications ask for the vehicle's data connection.
namespace AppCode {

constexpr quint8 HYBRID_SPEECH_APPCODE = 0x2A;

} // namespace AppCode
