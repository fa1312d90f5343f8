#include "services/network/private/replacefile_p.h"

#include "platform/io/fileroot.h"
#include "platform/io/regularfile.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

namespace kiv {

namespace {

// QSaveFile writes the new file under the old one's name, a dot and six letters, and renames it
// over the old one. A process killed before the rename leaves it behind, one more at every kill,
// on flash; so each replacement first removes what an earlier one of the same file left. The
// library replaces a file only from one place at a time, so none of these is still being written.
void removeLeftovers(const QString &path)
{
    const QFileInfo target(path);
    const QRegularExpression leftover(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(target.fileName()) + "\\.[A-Za-z]{6}"));
    const QFileInfoList entries =
        target.dir().entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QFileInfo &entry : entries) {
        if (leftover.match(entry.fileName()).hasMatch())
            QFile::remove(entry.filePath());
    }
}

} // namespace

FileReplacement replaceFile(const QString &path, const QByteArray &content)
{
    removeLeftovers(rootedPath(path));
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
