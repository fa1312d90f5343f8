/*
 * Encodes raw PCM samples with Speex and stores the packets in an Ogg stream. encodeFile() opens
 * the files and sets up an Encoder and an OggWriter, and writeStream() then drives both. The
 * stream starts with the header packet and the comment packet, followed by the audio, one frame at
 * a time. The encoder has to be configured before anything is written, because the header holds
 * its sampling rate and each read depends on its frame size.
 */
#include "services/audio/speexcodec.h"

#include "platform/io/log.h"
#include "platform/io/regularfile.h"
#include "services/audio/private/oggwriter_p.h"

#include <QDataStream>
#include <QFile>
#include <QtEndian>

#include <speex/speex.h>
#include <speex/speex_header.h>

#include <vector>

namespace {

constexpr char Vendor[] = "KIV Speex encoder";
constexpr int SampleSize = sizeof(spx_int16_t);

// Owns the Speex state and bit buffer, which are freed in the destructor; a copy would free them
// twice.
class Encoder
{
    Q_DISABLE_COPY(Encoder)

public:
    explicit Encoder(const SpeexMode *mode)
        : m_mode(mode)
        , m_state(mode ? speex_encoder_init(mode) : nullptr)
    {
        speex_bits_init(&m_bits);
    }

    ~Encoder()
    {
        if (m_state)
            speex_encoder_destroy(m_state);
        speex_bits_destroy(&m_bits);
    }

    bool isValid() const { return m_state; }
    int frameSize() const { return m_frameSize; }

    bool configure(spx_int32_t quality)
    {
        // The frame size and rate are read back from the encoder, since they follow from the mode.
        // Until this succeeds both are 0.
        return speex_encoder_ctl(m_state, SPEEX_SET_QUALITY, &quality) == 0
               && speex_encoder_ctl(m_state, SPEEX_GET_FRAME_SIZE, &m_frameSize) == 0
               && speex_encoder_ctl(m_state, SPEEX_GET_SAMPLING_RATE, &m_rate) == 0;
    }

    QByteArray headerPacket() const
    {
        SpeexHeader header;
        speex_init_header(&header, m_rate, 1, m_mode);
        int size = 0;
        char *bytes = speex_header_to_packet(&header, &size);
        // The packet is copied into the QByteArray because Speex allocated the bytes and must free
        // them itself.
        const QByteArray packet(bytes, size);
        speex_header_free(bytes);
        return packet;
    }

    /// Encodes up to a frame of \a pcm into \a packet. False if the frame needs no packet.
    bool encode(const QByteArray &pcm, QByteArray &packet)
    {
        // Clearing the whole frame first pads a short one with silence: with frames of 160
        // samples, a last read of 200 bytes gives 100 samples and 60 zeros. A single odd byte at
        // the end is dropped by the division.
        m_samples.assign(m_frameSize, 0);
        qFromLittleEndian<spx_int16_t>(pcm.constData(), pcm.size() / SampleSize, m_samples.data());
        speex_bits_reset(&m_bits);
        if (speex_encode_int(m_state, m_samples.data(), &m_bits) == 0)
            return false;

        // Makes room for as many bytes as the raw frame has, then cuts the packet to what was
        // written.
        packet.resize(m_frameSize * SampleSize);
        packet.resize(speex_bits_write(&m_bits, packet.data(), packet.size()));
        return true;
    }

private:
    const SpeexMode *const m_mode;
    void *const m_state;
    SpeexBits m_bits;
    spx_int32_t m_frameSize = 0;
    spx_int32_t m_rate = 0;
    std::vector<spx_int16_t> m_samples;
};

QByteArray commentPacket()
{
    constexpr quint32 UserComments = 0;
    QByteArray packet;
    QDataStream stream(&packet, QIODevice::WriteOnly);
    stream.setByteOrder(QDataStream::LittleEndian);
    // QDataStream::writeBytes() puts a 32-bit length before the text, which is the layout of an
    // Ogg comment header if the byte order is little-endian. Here that makes 4 + 17 bytes for the
    // vendor and 4 for the count of comments, 25 in all.
    stream.writeBytes(Vendor, qstrlen(Vendor)) << UserComments;
    return packet;
}

// Leaves \a pcm empty at the end of the input.
bool readFrame(QFile &input, int frameSize, QByteArray &pcm)
{
    pcm.resize(frameSize * SampleSize);
    const qint64 size = input.read(pcm.data(), pcm.size());
    // An error gives -1, which is clamped to 0 so that resize() gets a valid length; the result
    // still reports the error.
    pcm.resize(int(qMax<qint64>(size, 0)));
    return size >= 0;
}

// Reads one frame ahead, because the last packet must say that it is the last.
bool encodeFrames(QFile &input, Encoder &encoder, OggWriter &ogg)
{
    QByteArray pcm;
    QByteArray packet;
    qint64 samples = 0;
    if (!readFrame(input, encoder.frameSize(), pcm))
        return false;

    while (!pcm.isEmpty()) {
        const bool hasPacket = encoder.encode(pcm, packet);
        // Time advances for a frame without a packet too, so later positions stay right. With 160
        // samples a frame, the third frame ends at 480.
        samples += encoder.frameSize();
        if (!readFrame(input, encoder.frameSize(), pcm))
            return false;
        const auto position = pcm.isEmpty() ? OggWriter::EndOfStream : OggWriter::Inside;
        if (hasPacket && !ogg.add(packet, samples, position))
            return false;
    }
    return true;
}

bool writeStream(QFile &input, Encoder &encoder, OggWriter &ogg)
{
    // The first flush closes the page of the headers, so that audio starts on a fresh one.
    return ogg.add(encoder.headerPacket(), 0) && ogg.add(commentPacket(), 0) && ogg.flush()
           && encodeFrames(input, encoder, ogg) && ogg.flush();
}

} // namespace

bool SpeexCodec::encodeFile(const QString &pcmPath, const QString &speexPath, EncoderConfig &config)
{
    // Neither a FIFO nor a device at either path may hold the caller: such a file is unusable.
    QFile input(pcmPath);
    if (!kiv::openRegularFile(input, QIODevice::ReadOnly)) {
        kivWarning() << "Failed to open PCM file for encoding" << pcmPath;
        return false;
    }
    QFile output(speexPath);
    if (!kiv::openRegularFile(output, QIODevice::WriteOnly)) {
        kivWarning() << "Failed to create Speex file" << speexPath;
        return false;
    }

    Encoder encoder(config.mode);
    if (!encoder.isValid()) {
        kivWarning() << "Could not initialize Speex encoder";
        return false;
    }
    if (!encoder.configure(config.quality)) {
        kivWarning() << "Failed to configure the encoder";
        return false;
    }
    OggWriter ogg(output);
    if (!ogg.isValid()) {
        kivWarning() << "Could not initialize Ogg container";
        return false;
    }

    // Data may still sit in the buffer of the file, so success is reported only after the flush.
    if (!writeStream(input, encoder, ogg) || !output.flush()) {
        kivWarning() << "Failed to encode" << pcmPath << "into" << speexPath;
        return false;
    }
    return true;
}
