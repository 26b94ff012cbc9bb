#pragma once

#include <SDL.h>

#include <string>

namespace platform
{
namespace audio
{

class Mixer;

//! The one SDL audio output of the process (44100 Hz, 16-bit stereo; SDL converts to what the hardware
//! wants). Every SDL-backed device adds its mixer to it, since some drivers (and SDL's "dummy" driver) give a
//! process only one output. Opened with the first mixer, closed with the last.
class SdlOutput
{
public:
    static constexpr int kSampleRate = 44100;

    //! Adds mixer (not owned) to the output, opening it first when needed; false with the reason in error.
    static bool Attach(Mixer* mixer, std::string& error);
    //! Takes mixer off the output; after this returns SDL's thread no longer touches it.
    static void Detach(Mixer* mixer);

private:
    static void SDLCALL Fill(void* unused, Uint8* stream, int length);
};

} // namespace audio
} // namespace platform
