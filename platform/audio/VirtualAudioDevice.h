#pragma once

#include "platform/audio/AudioDevice.h"

#include <cstdint>
#include <vector>

namespace platform
{
namespace audio
{

//! A device for tests: 44100 Hz 16-bit stereo that mixes only when Advance is called, so playback, ends of
//! streams, positions and volumes can be checked sample by sample. Main thread only.
class VirtualAudioDevice final : public AudioDevice
{
public:
    VirtualAudioDevice();

    //! Mixes the next milliseconds of output and returns them (interleaved left, right), valid until the next
    //! Advance. Successive calls never drift: after a total of t ms, t x 44.1 frames (rounded down) are mixed.
    const std::vector<std::int16_t>& Advance(int milliseconds);
    //! Mixes exactly frames frames.
    const std::vector<std::int16_t>& AdvanceFrames(int frames);

    std::int64_t FramesMixed() const { return m_framesMixed; }

    //! The virtual device opened last that is still alive (not owned), null when there is none; lets a test
    //! reach the device that code under test opened for itself.
    static VirtualAudioDevice* Newest();

private:
    ~VirtualAudioDevice() override;

    std::vector<std::int16_t> m_output;
    std::int64_t m_millisecondsMixed = 0;
    std::int64_t m_framesMixed = 0;
};

} // namespace audio
} // namespace platform
