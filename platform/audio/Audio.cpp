/*
 * Implements the audio library's entry points. It picks a backend once, from OAK_AUDIO unless one
 * was set explicitly, and opens devices of that backend. It opens libsndfile sources from a
 * resolved path or a copied buffer, and passes stream requests on to the device. Every failure
 * writes its reason into a per-thread string that LastError returns, so a failed open on one
 * thread leaves another thread's message alone.
 */
#include "platform/audio/Audio.h"

#include "platform/Paths.h"
#include "platform/audio/SdlAudioDevice.h"
#include "platform/audio/SndfileSource.h"
#include "platform/audio/VirtualAudioDevice.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace platform
{
namespace audio
{
namespace
{

thread_local std::string t_lastError;

AudioBackend BackendFromEnvironment()
{
    const char* value = std::getenv("OAK_AUDIO");
    // Only the exact strings "none" and "virtual" change the backend; an unset variable, "sdl" or
    // any other value gives Sdl.
    if (value && std::strcmp(value, "none") == 0)
        return AudioBackend::None;
    if (value && std::strcmp(value, "virtual") == 0)
        return AudioBackend::Virtual;
    return AudioBackend::Sdl;
}

bool s_backendChosen = false;
AudioBackend s_backend = AudioBackend::Sdl;

bool IsDefaultDeviceName(const char* name)
{
    return name == nullptr || name[0] == '\0' || std::strcmp(name, "autodetect") == 0;
}

} // namespace

AudioBackend GetAudioBackend()
{
    // The environment is read on first use only: later changes to OAK_AUDIO have no effect, and a
    // SetAudioBackend call before first use means it is never read.
    if (!s_backendChosen)
    {
        s_backend = BackendFromEnvironment();
        s_backendChosen = true;
    }
    return s_backend;
}

void SetAudioBackend(AudioBackend backend)
{
    s_backend = backend;
    s_backendChosen = true;
}

Ref<AudioDevice> AdrOpenDevice(const char* name, const char*)
{
    // Any other name fails before the backend is consulted, so it fails even under the None
    // backend.
    if (!IsDefaultDeviceName(name))
    {
        t_lastError = "Failed to open audio device: no device named " + std::string(name);
        return {};
    }
    switch (GetAudioBackend())
    {
    case AudioBackend::Sdl:
        return SdlAudioDevice::Open(t_lastError);
    case AudioBackend::Virtual:
        // The Ref takes the first reference to the new device.
        return Ref<AudioDevice>(new VirtualAudioDevice);
    case AudioBackend::None:
        // Falls through to the shared failure message below.
        break;
    }
    t_lastError = "Failed to open audio device: audio output is switched off";
    return {};
}

Ref<SampleSource> AdrOpenSampleSource(const std::string& filename)
{
    return SndfileSource::OpenFile(ResolvePath(filename), t_lastError);
}

Ref<SampleSource> AdrOpenSampleSource(const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    // A null data pointer counts as an empty buffer whatever size says, so nothing is read through
    // it; the copy lets the caller free its buffer at once.
    return SndfileSource::OpenMemory(std::vector<unsigned char>(bytes, bytes + (data ? size : 0)), t_lastError);
}

Ref<OutputStream> AdrOpenSound(const Ref<AudioDevice>& device, const Ref<SampleSource>& source, bool streaming)
{
    if (!device)
        return {};
    return device->openStream(source, streaming);
}

std::string LastError()
{
    return t_lastError;
}

} // namespace audio
} // namespace platform
