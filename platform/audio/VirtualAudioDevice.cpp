/*
 * Keeps a process-wide list of live virtual devices in the order they were made, so Newest can
 * return the last one still alive, and mixes output only when asked.
 */
#include "platform/audio/VirtualAudioDevice.h"

#include "platform/audio/Mixer.h"

#include <algorithm>

namespace platform
{
namespace audio
{
namespace
{
constexpr int kSampleRate = 44100;

std::vector<VirtualAudioDevice*>& LiveDevices()
{
    static std::vector<VirtualAudioDevice*> devices;
    return devices;
}
} // namespace

VirtualAudioDevice::VirtualAudioDevice() : AudioDevice(kSampleRate)
{
    LiveDevices().push_back(this);
}

VirtualAudioDevice::~VirtualAudioDevice()
{
    auto& devices = LiveDevices();
    devices.erase(std::remove(devices.begin(), devices.end(), this), devices.end());
}

VirtualAudioDevice* VirtualAudioDevice::Newest()
{
    return LiveDevices().empty() ? nullptr : LiveDevices().back();
}

const std::vector<std::int16_t>& VirtualAudioDevice::Advance(int milliseconds)
{
    // Both frame counts come from the running millisecond total, so rounding never builds up: ten
    // calls of 1 ms give totals of 44, 88, … 396, then 441, and the tenth call mixes 45 frames.
    const std::int64_t before = m_millisecondsMixed * kSampleRate / 1000;
    m_millisecondsMixed += std::max(milliseconds, 0);
    const std::int64_t after = m_millisecondsMixed * kSampleRate / 1000;
    return AdvanceFrames(static_cast<int>(after - before));
}

const std::vector<std::int16_t>& VirtualAudioDevice::AdvanceFrames(int frames)
{
    frames = std::max(frames, 0);
    // Two 16-bit samples per frame, left then right; the buffer is reused, which is why the result
    // is valid only until the next call.
    m_output.resize(static_cast<std::size_t>(frames) * 2);
    GetMixer().Mix(m_output.data(), frames);
    m_framesMixed += frames;
    return m_output;
}

} // namespace audio
} // namespace platform
