/*
 * Redirects the head unit's fixed paths into a temporary folder. The functions for files resolve
 * their paths against the root that is current at the call, so they act on the innermost living
 * tree. Each tree restores the root it found, so nested ones must end in reverse order.
 */
#include "simulator/filetree.h"

#include "platform/io/fileroot.h"

#include <QFileInfo>

namespace sim {

FileTree::FileTree()
    : m_previousRoot(kiv::rootedPath({}))
    , m_directory(QDir::temp().filePath("kiv-XXXXXX"))
{
    if (!m_directory.isValid())
        qFatal("Cannot create a temporary folder: %s", qPrintable(m_directory.errorString()));

    // The root has to be set before the folders are made, since rootedPath() would otherwise place
    // them under the previous one.
    kiv::setFileRoot(m_directory.path());
    for (const char *folder : {"/dev/shmem", "/mnt/share/speech", "/opt/speech/lib"})
        QDir().mkpath(kiv::rootedPath(folder));
}

FileTree::~FileTree()
{
    // The members are destroyed after this, so the temporary folder is removed only once it is no
    // longer the root.
    kiv::setFileRoot(m_previousRoot);
}

void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(kiv::rootedPath(path));
    QDir().mkpath(QFileInfo(file).path());
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("Cannot write %s: %s", qPrintable(path), qPrintable(file.errorString()));
}

QByteArray readFile(const QString &path)
{
    QFile file(kiv::rootedPath(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool fileExists(const QString &path)
{
    return QFile::exists(kiv::rootedPath(path));
}

} // namespace sim
