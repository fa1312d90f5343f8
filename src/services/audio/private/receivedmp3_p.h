#pragma once

#include <QString>

namespace kiv {

/// Converts the MP3 file into a WAV file in \a directory, and removes it whatever comes of that.
/// \a wavPath is set unless the MP3 file is missing. Every failure is logged under the
/// \a signature of the operation that received the file.
bool convertReceivedMp3(const QString &mp3Path, const QString &directory, QString &wavPath,
                        const char *signature);

} // namespace kiv
