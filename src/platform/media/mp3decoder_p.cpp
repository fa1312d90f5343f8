#include "platform/media/mp3decoder_p.h"

namespace {

bool isMonoPcm16(const CinemoMediaType &type)
{
    return type.typeId == CinemoMediaType::Pcm && type.channels == 1 && type.sampleRate > 0
           && type.sampleFormat == CinemoMediaType::Signed16;
}

// Asks for mono floats at whatever rate the stream has.
bool configure(mpg123_handle *decoder)
{
    constexpr long AnyRate = 0;
    constexpr long Flags = MPG123_QUIET | MPG123_MONO_MIX | MPG123_GAPLESS | MPG123_SKIP_ID3V2;
    return mpg123_param(decoder, MPG123_FLAGS, Flags, 0) == MPG123_OK
           && mpg123_format_none(decoder) == MPG123_OK
           && mpg123_format2(decoder, AnyRate, MPG123_MONO, MPG123_ENC_FLOAT_32) == MPG123_OK
           && mpg123_open_feed(decoder) == MPG123_OK;
}

} // namespace

CinemoError Mp3Decoder::open(void *context, OutputHandler handler, const CinemoMediaType &input,
                             const CinemoMediaType &output)
{
    if (!handler)
        return CinemoErrorNullPointer;
    if (input.typeId != CinemoMediaType::Mp3 || !isMonoPcm16(output))
        return CinemoErrorUnsupported;

    m_decoder.reset(mpg123_new(nullptr, nullptr));
    m_resampler.reset(syn123_new(output.sampleRate, 1, MPG123_ENC_FLOAT_32, 0, nullptr));
    if (!m_decoder || !m_resampler)
        return CinemoErrorNoMemory;
    if (!configure(m_decoder.get()))
        return CinemoErrorUnsupported;

    m_context = context;
    m_handler = handler;
    m_output = output;
    return CinemoSuccess;
}

CinemoError Mp3Decoder::decode(const void *data, quint32 size, pts70mhz, quint32)
{
    if (!m_handler)
        return CinemoErrorNotOpen;
    if (mpg123_feed(m_decoder.get(), static_cast<const uchar *>(data), size) != MPG123_OK)
        return CinemoErrorNoMemory;
    m_hadInput |= size > 0;

    CinemoError result = CinemoSuccess;
    while (result == CinemoSuccess) {
        uchar *frame = nullptr;
        size_t bytes = 0;
        switch (mpg123_decode_frame(m_decoder.get(), nullptr, &frame, &bytes)) {
        case MPG123_NEW_FORMAT:
            result = followFormat();
            break;
        case MPG123_OK:
            result = deliver(reinterpret_cast<float *>(frame), bytes / sizeof(float));
            break;
        case MPG123_NEED_MORE:
        case MPG123_DONE:
            return CinemoSuccess;
        default:
            return CinemoErrorBadData;
        }
    }
    return result;
}

CinemoError Mp3Decoder::complete()
{
    if (!m_handler)
        return CinemoErrorNotOpen;
    return m_hadInput && m_inputRate == 0 ? CinemoErrorBadData : CinemoSuccess;
}

void Mp3Decoder::release()
{
    delete this;
}

CinemoError Mp3Decoder::followFormat()
{
    // The quick filter keeps its errors 72 dB down, below those of the MP3 coding itself.
    constexpr int QuickFilter = 1;
    if (mpg123_getformat(m_decoder.get(), &m_inputRate, nullptr, nullptr) != MPG123_OK)
        return CinemoErrorBadData;
    const int error = syn123_setup_resample(m_resampler.get(), m_inputRate, m_output.sampleRate, 1,
                                            QuickFilter, 0);
    return error == SYN123_OK ? CinemoSuccess : CinemoErrorUnsupported;
}

// The resampler holds nothing back, so no samples are left over when the input ends.
CinemoError Mp3Decoder::deliver(float *samples, size_t count)
{
    if (count > 0 && needsResampling()) {
        m_resampled.resize(syn123_resample_count(m_inputRate, m_output.sampleRate, count));
        count = syn123_resample(m_resampler.get(), m_resampled.data(), samples, count);
        samples = m_resampled.data();
    }
    if (count == 0)
        return CinemoSuccess;

    m_pcm.resize(count);
    const size_t bytes = count * sizeof(qint16);
    const int error =
        syn123_conv(m_pcm.data(), MPG123_ENC_SIGNED_16, bytes, samples, MPG123_ENC_FLOAT_32,
                    count * sizeof(float), nullptr, nullptr, nullptr);
    if (error != SYN123_OK)
        return CinemoErrorBadData;
    return m_handler(m_context, m_pcm.data(), quint32(bytes), m_output, 0, 0);
}
