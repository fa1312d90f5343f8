#pragma once

#include "platform/export.h"

#include <QtGlobal>

// As much of the head unit's media framework as it takes to decode MP3. Each object is used on one
// thread at a time, and is given back with release().

enum CinemoError : int {
    CinemoSuccess = 0,
    CinemoErrorUnsupported = 1,
    CinemoErrorNoMemory = 2,
    CinemoErrorBadData = 3,
    CinemoErrorNullPointer = 11,
    CinemoErrorNotOpen = 51,
    CinemoErrorWrite = 56,
};

/// A time stamp, in ticks of 70 MHz.
using pts70mhz = qint64;

/// What a stream holds. A field that the stream tells by itself, or that does not apply, is 0.
struct CinemoMediaType
{
    enum Kind : quint32 { Audio = 2 };
    enum TypeId : quint32 { Mp3 = 0x1002, Pcm = 0x1023 };
    enum Detail : quint32 { SampleDetails = 2 };
    enum SampleFormat : quint32 { Signed16 = 3 };

    Kind kind = {};
    TypeId typeId = {};
    Detail detail = {}; ///< Says whether the fields below are filled.
    quint32 sampleRate = 0;
    quint32 channels = 0;
    quint32 reserved[2] = {};
    SampleFormat sampleFormat = {};
};

class CinemoConfig
{
public:
    virtual CinemoError setPluginDirectory(const char *path) = 0;
    virtual void release() = 0;

protected:
    ~CinemoConfig() = default;
};

class CinemoAudioCodec
{
public:
    /// Takes \a size bytes of output. A result other than success ends the decode() that called.
    using OutputHandler = CinemoError (*)(void *context, const void *data, quint32 size,
                                          const CinemoMediaType &type, pts70mhz time,
                                          quint32 flags);

    /// The \a input must be MP3, and the \a output mono PCM of 16 bits, at any sample rate.
    virtual CinemoError open(void *context, OutputHandler handler, const CinemoMediaType &input,
                             const CinemoMediaType &output) = 0;
    /// Takes the next bytes of the input, cut anywhere. The samples of every frame that they
    /// complete have gone to the handler when it returns.
    virtual CinemoError decode(const void *data, quint32 size, pts70mhz time, quint32 flags) = 0;
    /// Ends the input, and delivers nothing. Fails if there was input, but no frame in it.
    virtual CinemoError complete() = 0;
    virtual void release() = 0;

protected:
    ~CinemoAudioCodec() = default;
};

KIV_PLATFORM_EXPORT CinemoError CinemoCreateConfig(CinemoConfig **config);
KIV_PLATFORM_EXPORT CinemoError CinemoCreateAudioCodec(CinemoAudioCodec **codec);
