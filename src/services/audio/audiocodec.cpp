/*
 * Converts an audio file into a WAV file by streaming it through a Cinemo codec. convert() opens
 * both files, creates the codec and hands it the output file as the context of
 * audioOutputHandler(). writeWave() then writes a header with empty sizes, feeds the input to the
 * codec block by block, and fills in the sizes once the length is known. The decoded samples do
 * not return through the call chain: the handler writes them at the current position of the output
 * file, so the header has to be there first. The helpers take the signature of their caller, so
 * that a warning names the operation that failed.
 */
#include "services/audio/audiocodec.h"

#include "platform/io/fileroot.h"
#include "platform/io/log.h"
#include "platform/io/regularfile.h"
#include "platform/media/cinemo.h"
#include "services/audio/private/receivedmp3_p.h"

#include <QFile>
#include <QtEndian>

#include <memory>
#include <optional>

namespace {

constexpr char PluginDirectory[] = "/opt/mm/lib/cinemo";
constexpr char WavDirectory[] = "/dev/shmem";
constexpr int BlockSize = 4096;

constexpr AudioCodec::Waveformat OutputFormat;
constexpr quint32 FormatChunkSize = 16;
constexpr qint64 RiffSizeOffset = 4;
// The data size follows 12 bytes of RIFF header, 24 of format chunk (8 + 16) and the 4 of the
// "data" tag: 12 + 24 + 4 = 40. With its own 4 bytes the header ends at 44, where the samples
// begin.
constexpr qint64 DataSizeOffset = 40;
constexpr qint64 WaveHeaderSize = 44;

// Cinemo objects are given back through their own release(), so Held must not fall back on delete.
struct Release
{
    template<typename T>
    void operator()(T *object) const
    {
        object->release();
    }
};

template<typename T>
using Held = std::unique_ptr<T, Release>;

// Turns the framework's out-parameter factories into an owning pointer. A failed factory yields an
// empty Held, which callers test before use; the deleter does not run for null.
template<typename T>
Held<T> create(CinemoError (*factory)(T **))
{
    T *object = nullptr;
    return Held<T>(factory(&object) == CinemoSuccess ? object : nullptr);
}

bool checkOpen(const QFile &file, const char *signature)
{
    if (!file.isOpen())
        kivWarningIn(signature) << "Output file is not open";
    return file.isOpen();
}

// A short write counts as a failure, not only an error result.
bool writeBytes(QFile &file, const void *data, qint64 size, const char *signature)
{
    return checkOpen(file, signature) && file.write(static_cast<const char *>(data), size) == size;
}

} // namespace

// The file functions are static rather than in the anonymous namespace, so that their lines begin
// with their plain names, as a host's log filter expects.

static bool write16(QFile &file, quint16 value)
{
    // The little-endian type fixes the byte order that WAV requires, whatever the processor: as 32
    // bits, 22050 (0x5622) is written as 22 56 00 00.
    const quint16_le bytes(value);
    return writeBytes(file, &bytes, sizeof bytes, Q_FUNC_INFO);
}

static bool write32(QFile &file, quint32 value)
{
    const quint32_le bytes(value);
    return writeBytes(file, &bytes, sizeof bytes, Q_FUNC_INFO);
}

// Writes exactly 4 bytes without the terminating null, so a tag must have four characters; hence
// the space in "fmt ".
static bool writeData(QFile &file, const char *chunkTag)
{
    return writeBytes(file, chunkTag, 4, Q_FUNC_INFO);
}

static bool writeFormat(QFile &file, const AudioCodec::Waveformat &format)
{
    return writeData(file, "fmt ") && write32(file, FormatChunkSize)
           && write16(file, format.audioFormat) && write16(file, format.channels)
           && write32(file, format.sampleRate) && write32(file, format.byteRate)
           && write16(file, format.blockAlignment) && write16(file, format.bitsPerSample);
}

// The two sizes stay 0 until writeWaveEnd() knows them.
static bool writeWaveHeader(QFile &file, const AudioCodec::Waveformat &format)
{
    return writeData(file, "RIFF") && write32(file, 0) && writeData(file, "WAVE")
           && writeFormat(file, format) && writeData(file, "data") && write32(file, 0);
}

// Each size counts the bytes from its own end to the end of the file.
static bool patchSize(QFile &file, qint64 offset, qint64 fileSize, const char *signature)
{
    if (!file.seek(offset)) {
        kivWarningIn(signature) << "Unable to seek to" << offset;
        return false;
    }
    // For a file of 1044 bytes, the RIFF size becomes 1044 - 4 - 4 = 1036 and the data size 1044 -
    // 40 - 4 = 1000, which is the length of the samples alone.
    return write32(file, quint32(fileSize - offset - sizeof(quint32))) && file.flush();
}

static bool writeWaveEnd(QFile &file)
{
    // The flush brings buffered samples into the file before its size is taken.
    if (!checkOpen(file, Q_FUNC_INFO) || !file.flush())
        return false;

    const qint64 size = file.size();
    // A file shorter than its header has no size fields to fill in. Exactly 44 bytes pass, and
    // give a data size of 0.
    if (size < WaveHeaderSize) {
        kivWarning() << "Invalid file size" << size;
        return false;
    }
    return patchSize(file, RiffSizeOffset, size, Q_FUNC_INFO)
           && patchSize(file, DataSizeOffset, size, Q_FUNC_INFO);
}

static CinemoError audioOutputHandler(void *context, const void *data, quint32 size,
                                      const CinemoMediaType &, pts70mhz, quint32)
{
    // The context is the output file that openCodec() registered. A failure is handed back to the
    // codec as an error code.
    auto *file = static_cast<QFile *>(context);
    if (!file)
        return CinemoErrorNullPointer;
    if (!checkOpen(*file, Q_FUNC_INFO))
        return CinemoErrorNotOpen;
    if (!writeBytes(*file, data, size, Q_FUNC_INFO)) {
        kivWarning() << "Error writing to PCM audio file";
        return CinemoErrorWrite;
    }
    return CinemoSuccess;
}

namespace {

std::optional<CinemoMediaType> mediaTypeOf(AudioCodec::AudioType type)
{
    switch (type) {
    case AudioCodec::PCM:
        return CinemoMediaType{CinemoMediaType::Audio, CinemoMediaType::Pcm};
    case AudioCodec::MP3:
        return CinemoMediaType{CinemoMediaType::Audio, CinemoMediaType::Mp3};
    }
    // Reached when a caller casts some other number to AudioType; openCodec() then rejects the
    // conversion.
    return std::nullopt;
}

bool openCodec(CinemoAudioCodec &codec, AudioCodec::AudioType inType, AudioCodec::AudioType outType,
               QFile &output, const char *signature)
{
    const std::optional<CinemoMediaType> from = mediaTypeOf(inType);
    std::optional<CinemoMediaType> to = mediaTypeOf(outType);
    if (!from || !to) {
        kivWarningIn(signature) << "Unsupported audio format";
        return false;
    }
    // The output type needs its sample details spelled out, and they come from OutputFormat, so
    // that the samples match what the header says.
    to->detail = CinemoMediaType::SampleDetails;
    to->sampleRate = OutputFormat.sampleRate;
    to->channels = OutputFormat.channels;
    to->sampleFormat = CinemoMediaType::Signed16;

    const CinemoError error = codec.open(&output, audioOutputHandler, *from, *to);
    if (error != CinemoSuccess)
        kivWarningIn(signature) << "Unable to initialize audio codec" << int(error);
    return error == CinemoSuccess;
}

bool decodeAll(CinemoAudioCodec &codec, QFile &input, const QString &inPath, const char *signature)
{
    char block[BlockSize];
    // The loop ends on 0, the end of the file. A read error is -1, which is also true as a
    // condition, so it enters the loop and is caught there. An input of 10000 bytes arrives as
    // blocks of 4096, 4096 and 1808.
    while (const qint64 size = input.read(block, BlockSize)) {
        if (size < 0) {
            kivWarningIn(signature) << "Unable to read" << inPath << input.errorString();
            return false;
        }
        if (codec.decode(block, quint32(size), 0, 0) != CinemoSuccess) {
            kivWarningIn(signature) << "Error passing data block to codec";
            return false;
        }
    }
    return true;
}

bool writeWave(CinemoAudioCodec &codec, QFile &input, const QString &inPath, QFile &output,
               const char *signature)
{
    if (!writeWaveHeader(output, OutputFormat)) {
        kivWarningIn(signature) << "Unable to write file header";
        return false;
    }
    if (!decodeAll(codec, input, inPath, signature))
        return false;
    if (!writeWaveEnd(output)) {
        kivWarningIn(signature) << "Unable to write file end";
        return false;
    }
    return codec.complete() == CinemoSuccess;
}

} // namespace

bool AudioCodec::convert(AudioType inType, const QString &inPath, AudioType outType,
                         const QString &outPath)
{
    // Neither a FIFO nor a device at either path may hold the caller: such a file is unusable.
    QFile input(inPath);
    QFile output(outPath);
    // The input is opened first: if that fails, the output is never opened, and an existing file
    // there keeps its content.
    if (!kiv::openRegularFile(input, QIODevice::ReadOnly)
        || !kiv::openRegularFile(output, QIODevice::WriteOnly | QIODevice::Truncate))
        return false;

    const Held<CinemoConfig> config = create(CinemoCreateConfig);
    if (!config) {
        kivWarning() << "Could not create Cinemo config";
        return false;
    }
    // The encoded path stays in a variable because constData() points into it.
    const QByteArray plugins = QFile::encodeName(kiv::rootedPath(PluginDirectory));
    if (config->setPluginDirectory(plugins.constData()) != CinemoSuccess) {
        kivWarning() << "Failed to set plugin directory:" << plugins.constData();
        return false;
    }
    // Declared after the files and the config, the codec is released before them, so the file
    // pointer that it was given stays valid for its whole life.
    const Held<CinemoAudioCodec> codec = create(CinemoCreateAudioCodec);
    if (!codec) {
        kivWarning() << "Could not create Cinemo audio codec";
        return false;
    }
    return openCodec(*codec, inType, outType, output, Q_FUNC_INFO)
           && writeWave(*codec, input, inPath, output, Q_FUNC_INFO);
}

bool AudioCodec::convertMp3ToWav(const QString &mp3Path, QString &wavPath)
{
    kivDebug() << mp3Path;
    // This calls back into convert(). The path in wavPath may have changed even when the result is
    // false, so only the result tells whether there is a file to use.
    if (!kiv::convertReceivedMp3(mp3Path, kiv::rootedPath(WavDirectory), wavPath, Q_FUNC_INFO))
        return false;
    kivDebug() << "Successfully converted" << mp3Path << "to" << wavPath;
    return true;
}
