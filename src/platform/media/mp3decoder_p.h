#pragma once

#include "platform/media/cinemo.h"

#include <mpg123.h>
#include <syn123.h>

#include <memory>
#include <vector>

/// Decodes a frame at a time: libmpg123 mixes it down to mono, and libsyn123 brings it to the
/// output's rate. The rate conversion that libmpg123 has built in is far too noisy for speech.
class Mp3Decoder final : public CinemoAudioCodec
{
public:
    CinemoError open(void *context, OutputHandler handler, const CinemoMediaType &input,
                     const CinemoMediaType &output) override;
    CinemoError decode(const void *data, quint32 size, pts70mhz time, quint32 flags) override;
    CinemoError complete() override;
    void release() override;

private:
    CinemoError followFormat();
    CinemoError deliver(float *samples, size_t count);
    bool needsResampling() const { return m_inputRate != long(m_output.sampleRate); }

    std::unique_ptr<mpg123_handle, decltype(&mpg123_delete)> m_decoder{nullptr, mpg123_delete};
    std::unique_ptr<syn123_handle, decltype(&syn123_del)> m_resampler{nullptr, syn123_del};
    void *m_context = nullptr;
    OutputHandler m_handler = nullptr;
    CinemoMediaType m_output;
    long m_inputRate = 0; ///< Known from the first frame on.
    bool m_hadInput = false;
    std::vector<float> m_resampled;
    std::vector<qint16> m_pcm;
};
