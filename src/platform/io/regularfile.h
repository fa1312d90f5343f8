#pragma once

#include "platform/export.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <optional>

namespace kiv {

/// The content of the file at \a path; none if it is not a regular file, or cannot be read.
///
/// Other components write where the library reads, and what stands at a path need not be a
/// file: a FIFO, a device, a folder or a link to one of them counts as a file that cannot be
/// opened. Nothing waits for a writer, and no more is read than the size that the file had when
/// it was opened, so neither a pipe nor an endless device can hold the caller or fill its memory.
KIV_PLATFORM_EXPORT std::optional<QByteArray> readRegularFile(const QString &path);

/// Opens the file named by \a file as readRegularFile() does, for a stream too long to hold in
/// memory: only a regular file, and never waiting. With QIODevice::WriteOnly in \a mode it is made
/// if it is missing and truncated, and refused as well when something else stands at its path.
///
/// False if it was not opened. Once open, \a file has no name any more, as a file opened on a
/// handle has none: keep the path for what is logged.
KIV_PLATFORM_EXPORT bool openRegularFile(QFile &file, QIODevice::OpenMode mode);

} // namespace kiv
