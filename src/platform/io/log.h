#pragma once

#include <QDebug>
#include <QLoggingCategory>

namespace kiv {

/// Whether messages of this level are wanted in Qt's category "default".
inline bool isLogged(QtMsgType level)
{
    // The category is gone late in the exit of the process, while services may still be deleted.
    const QLoggingCategory *category = QLoggingCategory::defaultCategory();
    return category ? category->isEnabled(level) : level != QtDebugMsg;
}

} // namespace kiv

#define KIV_LOG_AS(function, level, stream) \
    for (bool kivLogged = kiv::isLogged(level); kivLogged; kivLogged = false) \
    QMessageLogger(__FILE__, __LINE__, function, "default").stream()
#define KIV_LOG(level, stream) KIV_LOG_AS(Q_FUNC_INFO, level, stream)

/// Log like qDebug() and its kin, with the function's signature first. File and line are kept in
/// every build type, and nothing that is streamed is evaluated while the level is off.
#define kivDebug() KIV_LOG(QtDebugMsg, debug) << Q_FUNC_INFO
#define kivWarning() KIV_LOG(QtWarningMsg, warning) << Q_FUNC_INFO
#define kivCritical() KIV_LOG(QtCriticalMsg, critical) << Q_FUNC_INFO

/// The same under the \a signature of the operation that a helper logs for, as it is handed on.
#define kivDebugIn(signature) KIV_LOG_AS(signature, QtDebugMsg, debug) << (signature)
#define kivWarningIn(signature) KIV_LOG_AS(signature, QtWarningMsg, warning) << (signature)
#define kivCriticalIn(signature) KIV_LOG_AS(signature, QtCriticalMsg, critical) << (signature)

/// The same without the signature.
#define kivPlainDebug() KIV_LOG(QtDebugMsg, debug)
#define kivPlainWarning() KIV_LOG(QtWarningMsg, warning)
