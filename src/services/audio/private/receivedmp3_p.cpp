#include "services/audio/private/receivedmp3_p.h"

#include "platform/io/log.h"
#include "services/audio/audiocodec.h"

#include <QDir>

bool kiv::convertReceivedMp3(const QString &mp3Path, const QString &directory, QString &wavPath,
                             const char *signature)
{
    const QFileInfo mp3(mp3Path);
    if (!mp3.exists()) {
        kivWarningIn(signature) << "MP3 file reported as received, but seems to not exist";
        return false;
    }

    wavPath = directory + QDir::separator() + mp3.baseName() + ".wav";
    // As everywhere in shared memory, the old file goes first: whatever another component left
    // there, a FIFO too, is not written through.
    QFile::remove(wavPath);
    const bool ok = AudioCodec::convert(AudioCodec::MP3, mp3.filePath(), AudioCodec::PCM, wavPath);
    if (!QFile::remove(mp3.filePath()))
        kivWarningIn(signature) << "Could not remove unnecessary file:" << mp3.filePath();
    if (!ok)
        kivWarningIn(signature) << "Unable to convert MP3 to PCM";
    return ok;
}
