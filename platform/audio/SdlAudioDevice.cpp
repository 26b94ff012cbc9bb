#include "platform/audio/SdlAudioDevice.h"

#include "platform/audio/SdlOutput.h"

namespace platform
{
namespace audio
{

Ref<AudioDevice> SdlAudioDevice::Open(std::string& error)
{
    Ref<SdlAudioDevice> device(new SdlAudioDevice);
    device->m_attached = SdlOutput::Attach(&device->GetMixer(), error);
    if (!device->m_attached)
        return {};
    return device;
}

SdlAudioDevice::SdlAudioDevice() : AudioDevice(SdlOutput::kSampleRate) {}

SdlAudioDevice::~SdlAudioDevice()
{
    // Off the output before the mixer goes with the base class.
    if (m_attached)
        SdlOutput::Detach(&GetMixer());
}

} // namespace audio
} // namespace platform
