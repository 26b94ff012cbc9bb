#pragma once

#include "platform/audio/AudioDevice.h"
#include "platform/audio/OutputStream.h"
#include "platform/audio/RefCounted.h"
#include "platform/audio/SampleSource.h"

#include <cstddef>
#include <string>

// The game's audio library: open a device, open sample sources from sound files (WAV, Ogg Vorbis, FLAC, MP3,
// and whatever else libsndfile reads) and play them as output streams mixed on the device.

namespace platform
{
namespace audio
{

//! Where devices play. The game uses Sdl; tests use Virtual.
enum class AudioBackend
{
    Sdl,     //!< SDL2 audio output; opening fails when SDL has no audio device
    None,    //!< no output: opening a device always fails, so callers take their no-sound path
    Virtual, //!< VirtualAudioDevice: mixes only when told to, for tests
};

//! The backend AdrOpenDevice uses. Until SetAudioBackend is called it comes from the environment variable
//! OAK_AUDIO ("sdl", "none" or "virtual"); anything else means Sdl. Main thread only.
AudioBackend GetAudioBackend();
void SetAudioBackend(AudioBackend backend);

//! Opens an output device of the current backend. name: null, "" or "autodetect" for the default device (the
//! only one there is). parameters: comma-separated key=value pairs; none are needed, all are accepted
//! (such as "global=false"). Null on failure, with the reason in LastError.
Ref<AudioDevice> AdrOpenDevice(const char* name = nullptr, const char* parameters = "");

//! Opens a sound file; the format is detected from its contents. The path goes through ResolvePath.
//! Null when the file is missing or not audio, with the reason in LastError.
Ref<SampleSource> AdrOpenSampleSource(const std::string& filename);
//! The same for a sound file held in memory; the bytes are copied.
Ref<SampleSource> AdrOpenSampleSource(const void* data, std::size_t size);

//! A stream playing source on device (see AudioDevice::openStream); null when either is null.
Ref<OutputStream> AdrOpenSound(const Ref<AudioDevice>& device, const Ref<SampleSource>& source, bool streaming);

//! Why the last failed open on this thread failed.
std::string LastError();

} // namespace audio
} // namespace platform
