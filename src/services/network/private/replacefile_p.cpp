#include "services/network/private/replacefile_p.h"

#include "platform/io/fileroot.h"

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

} // namespace kiv
