#include "services/network/private/replacefile_p.h"

#include "platform/io/fileroot.h"
#include "platform/io/regularfile.h"

#include <QFile>
#include <QSaveFile>

namespace kiv {

FileReplacement replaceFile(const QString &path, const QByteArray &content)
{
    QSaveFile file(rootedPath(path));
    if (!file.open(QIODevice::WriteOnly))
        return FileReplacement::NotOpened;

    // commit() alone overlooks a failure to write what is still buffered.
    const bool written = file.write(content) == content.size() && file.flush() && file.commit();
    return written ? FileReplacement::Done : FileReplacement::NotWritten;
}

FileReplacement replaceSharedFile(const QString &path, const QByteArray &content)
{
    const QString rooted = rootedPath(path);
    QFile::remove(rooted);
    // What another component puts there in between is not written through either.
    QFile file(rooted);
    if (!openRegularFile(file, QIODevice::WriteOnly))
        return FileReplacement::NotOpened;
    if (file.write(content) == content.size() && file.flush())
        return FileReplacement::Done;

    // Not file.remove(), which gives up if the write fails once more as the file is closed.
    QFile::remove(rooted);
    return FileReplacement::NotWritten;
}

} // namespace kiv
