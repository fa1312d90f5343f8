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

#define KIV_LOG(level, stream) \
    for (bool kivLogged = kiv::isLogged(level); kivLogged; kivLogged = false) \
    QMessageLogger(__FILE__, __LINE__, Q_FUNC_INFO, "default").stream()

/// Log like qDebug() and its kin, with the function's signature first. File and line are kept in
/// every build type, and nothing that is streamed is evaluated while the level is off.
#define kivDebug() KIV_LOG(QtDebugMsg, debug) << Q_FUNC_INFO
#define kivWarning() KIV_LOG(QtWarningMsg, warning) << Q_FUNC_INFO
#define kivCritical() KIV_LOG(QtCriticalMsg, critical) << Q_FUNC_INFO

/// The same without the signature.
#define kivPlainDebug() KIV_LOG(QtDebugMsg, debug)
#define kivPlainWarning() KIV_LOG(QtWarningMsg, warning)
