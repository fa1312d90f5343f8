#include "platform/media/cinemo.h"

#include "platform/media/mp3decoder_p.h"

namespace {

class Config final : public CinemoConfig
{
public:
    // The one codec is built in, so there are no plug-ins to look for.
    CinemoError setPluginDirectory(const char *) override { return CinemoSuccess; }
    void release() override { delete this; }
};

template<typename Implementation, typename Interface>
CinemoError create(Interface **object)
{
    if (!object)
        return CinemoErrorNullPointer;
    *object = new Implementation;
    return CinemoSuccess;
}

} // namespace

CinemoError CinemoCreateConfig(CinemoConfig **config)
{
    return create<Config>(config);
}

CinemoError CinemoCreateAudioCodec(CinemoAudioCodec **codec)
{
    return create<Mp3Decoder>(codec);
}
