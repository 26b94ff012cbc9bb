#pragma once

#include "platform/audio/AudioDevice.h"

#include <string>

namespace platform
{
namespace audio
{

//! The real output: a device whose streams SDL's audio thread mixes into the shared SDL output.
class SdlAudioDevice final : public AudioDevice
{
public:
    //! Null with the reason in error when SDL has no audio output.
    static Ref<AudioDevice> Open(std::string& error);

private:
    SdlAudioDevice();
    ~SdlAudioDevice() override;

    bool m_attached = false;
};

} // namespace audio
} // namespace platform
