#pragma once

#include <QString>

namespace kiv {

enum class FileReplacement { Done, NotOpened, NotWritten };

/// Puts \a content in the place of the file at the head unit's fixed \a path, in one step: readers
/// find the old file or the new one, and a failure leaves the old one whole. What an earlier
/// replacement of the same file, killed half-way, left beside it goes first.
FileReplacement replaceFile(const QString &path, const QByteArray &content);

/// The same for shared memory, where a head unit may not be able to rename a file. The old file
/// goes first, and a failure leaves none.
FileReplacement replaceSharedFile(const QString &path, const QByteArray &content);

} // namespace kiv
