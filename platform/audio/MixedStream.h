#pragma once

#include "platform/audio/AudioDevice.h"
#include "platform/audio/OutputStream.h"
#include "platform/audio/SampleFrames.h"

#include <memory>

namespace platform
{
namespace audio
{

class Mixer;

//! An output stream of a device's mixer: plays its frames at the device's rate (linear interpolation when the
//! rates differ) with volume and pan. All state is guarded by the mixer's lock.
class MixedStream final : public OutputStream
{
public:
    //! Registers with mixer, which belongs to device; the stream keeps device alive.
    MixedStream(Ref<AudioDevice> device, Mixer& mixer, std::unique_ptr<SampleFrames> frames, int sampleRate);
    ~MixedStream() override;

    void play() override;
    void stop() override;
    bool isPlaying() override;
    void reset() override;
    void setRepeat(bool repeat) override;
    bool getRepeat() override;
    void setVolume(float volume) override;
    float getVolume() override;
    void setPan(float pan) override;
    float getPan() override;
    bool isSeekable() override;
    int getLength() override;
    int getSampleRate() override { return m_sampleRate; }
    void setPosition(int position) override;
    int getPosition() override;

    //! Adds this stream's next frames output frames to sum (stereo interleaved) when it plays. Called by the
    //! mixer with its lock held.
    void MixInto(float* sum, int frames);

private:
    bool LoadFramesAtPosition();
    bool StepToNextFrame();
    bool RestartAtEnd();
    void RewindLocked();

    Ref<AudioDevice> m_device;
    Mixer& m_mixer; //!< owned by m_device
    std::unique_ptr<SampleFrames> m_frames;
    const int m_sampleRate;
    double m_step; //!< frames of this stream per output frame

    bool m_playing = false;
    bool m_repeat = false;
    float m_volume = 1.0f;
    float m_pan = 0.0f;

    // Playback sits between the frame at m_position (m_current) and the one after it (m_following), m_fraction
    // of the way. m_loaded is false until both have been read from m_frames for the present position.
    int m_position = 0;
    double m_fraction = 0.0;
    bool m_loaded = false;
    bool m_hasFollowing = false;
    float m_current[2] = {0.0f, 0.0f};
    float m_following[2] = {0.0f, 0.0f};
};

} // namespace audio
} // namespace platform
