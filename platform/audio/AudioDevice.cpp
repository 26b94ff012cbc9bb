/*
 * Turns a sample source into a stream mixed on this device. The source's format is checked first.
 * Its frames are then wrapped either for decoding while the stream plays or for decoding whole
 * right now. The new stream registers itself with this device's mixer.
 */
#include "platform/audio/AudioDevice.h"

#include "platform/audio/DecodedFrames.h"
#include "platform/audio/MixedStream.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/StreamedFrames.h"

namespace platform
{
namespace audio
{

AudioDevice::AudioDevice(int sampleRate) : m_sampleRate(sampleRate), m_mixer(std::make_unique<Mixer>(sampleRate)) {}

AudioDevice::~AudioDevice() = default;

Ref<OutputStream> AudioDevice::openStream(const Ref<SampleSource>& source, bool streaming)
{
    if (!source)
        return {};
    int channelCount = 0;
    int sampleRate = 0;
    SampleFormat format = SampleFormat::S16;
    source->getFormat(channelCount, sampleRate, format);
    // Sources without channels or rate are turned away here, so the frame readers never work with
    // a zero frame size or rate.
    if (channelCount <= 0 || sampleRate <= 0)
        return {};
    std::unique_ptr<SampleFrames> frames;
    if (streaming)
        frames = std::make_unique<StreamedFrames>(source);
    else
        frames = std::make_unique<DecodedFrames>(*source);
    // Ref<AudioDevice>(this) adds a reference to this device, so the stream keeps it alive after
    // the caller drops its own handle.
    return Ref<OutputStream>(new MixedStream(Ref<AudioDevice>(this), *m_mixer, std::move(frames), sampleRate));
}

} // namespace audio
} // namespace platform
