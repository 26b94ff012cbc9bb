#pragma once

#include "platform/audio/OutputStream.h"
#include "platform/audio/RefCounted.h"
#include "platform/audio/SampleSource.h"

#include <memory>

namespace platform
{
namespace audio
{

class Mixer;

//! An open output: every stream opened on it is mixed into 16-bit stereo at the device's sample rate.
//! Backends (SDL output, the test device) derive from it and decide when mixing happens.
class AudioDevice : public RefCounted
{
public:
    //! A stream that plays source on this device, stopped at position 0. With streaming the source is decoded
    //! on the mixing thread while the stream plays (the stream keeps the source, and nobody else may read it
    //! from then on); without, the rest of the source is decoded into memory now. Null when source is null or
    //! has no channels or no sample rate.
    Ref<OutputStream> openStream(const Ref<SampleSource>& source, bool streaming);

    int SampleRate() const { return m_sampleRate; }

protected:
    explicit AudioDevice(int sampleRate);
    ~AudioDevice() override;

    Mixer& GetMixer() { return *m_mixer; }

private:
    int m_sampleRate;
    std::unique_ptr<Mixer> m_mixer;
};

} // namespace audio
} // namespace platform
