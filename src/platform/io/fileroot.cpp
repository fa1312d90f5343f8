#include "platform/io/fileroot.h"

#include <QMutex>

namespace {

QBasicMutex rootMutex;
Q_GLOBAL_STATIC(QString, root)

} // namespace

void kiv::setFileRoot(const QString &directory)
{
    const QMutexLocker locker(&rootMutex);
    if (root())
        *root = directory;
}

QString kiv::rootedPath(const QString &path)
{
    const QMutexLocker locker(&rootMutex);
    return root.exists() ? *root + path : path;
}
