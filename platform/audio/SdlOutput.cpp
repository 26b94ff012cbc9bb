/*
 * Shares one SDL audio device among every attached mixer. The first Attach initialises SDL audio
 * and opens and unpauses the device. The last Detach closes it and quits the subsystem. SDL's
 * callback Fill sums every mixer's streams into one block and clips it, using a static buffer so
 * the audio thread allocates nothing.
 */
#include "platform/audio/SdlOutput.h"

#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <vector>

namespace platform
{
namespace audio
{
namespace
{

// Bytes per stereo frame of 16-bit samples: 4.
constexpr int kFrameBytes = 2 * static_cast<int>(sizeof(std::int16_t));

// Attach and Detach are serialised by s_openMutex; the mixer list changes only while SDL's audio lock keeps
// the callback out.
std::mutex s_openMutex;
SDL_AudioDeviceID s_device = 0;
std::vector<Mixer*> s_mixers;
// Sized once for one block; only Fill uses it, on SDL's audio thread.
std::vector<float> s_sum(Mixer::kBlockFrames * 2);

} // namespace

bool SdlOutput::Attach(Mixer* mixer, std::string& error)
{
    std::lock_guard<std::mutex> open(s_openMutex);
    if (s_device == 0)
    {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        {
            error = "Failed to open audio device: " + std::string(SDL_GetError());
            return false;
        }
        SDL_AudioSpec wanted{};
        wanted.freq = kSampleRate;
        wanted.format = AUDIO_S16SYS;
        wanted.channels = 2;
        wanted.samples = 1024; // about 23 ms
        wanted.callback = &SdlOutput::Fill;
        SDL_AudioSpec obtained{};
        // With allowed changes 0, SDL converts to the wanted format itself, so obtained is not
        // read.
        s_device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
        if (s_device == 0)
        {
            error = "Failed to open audio device: " + std::string(SDL_GetError());
            // Undoing the subsystem init lets a later Attach start again from scratch.
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        // Unpausing starts the callbacks; with no mixer attached yet, Fill writes silence.
        SDL_PauseAudioDevice(s_device, 0);
    }
    // The audio lock keeps Fill from walking s_mixers while it grows.
    SDL_LockAudioDevice(s_device);
    s_mixers.push_back(mixer);
    SDL_UnlockAudioDevice(s_device);
    return true;
}

void SdlOutput::Detach(Mixer* mixer)
{
    std::lock_guard<std::mutex> open(s_openMutex);
    if (s_device == 0)
        return;
    SDL_LockAudioDevice(s_device);
    s_mixers.erase(std::remove(s_mixers.begin(), s_mixers.end(), mixer), s_mixers.end());
    SDL_UnlockAudioDevice(s_device);
    // Once no mixer is left, the device is closed and the subsystem quit; s_device back at 0 makes
    // the next Attach open afresh.
    if (s_mixers.empty())
    {
        SDL_CloseAudioDevice(s_device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        s_device = 0;
    }
}

void SDLCALL SdlOutput::Fill(void*, Uint8* stream, int length)
{
    auto* out = reinterpret_cast<std::int16_t*>(stream);
    // Bytes become whole stereo frames; a partial frame at the end of the buffer is not written.
    int frames = length / kFrameBytes;
    float* sum = s_sum.data();
    while (frames > 0)
    {
        const int block = std::min(frames, Mixer::kBlockFrames);
        std::fill(sum, sum + block * 2, 0.0f);
        for (Mixer* mixer : s_mixers)
            mixer->AddTo(sum, block);
        Mixer::ClipTo16Bits(sum, out, block * 2);
        out += block * 2;
        frames -= block;
    }
}

} // namespace audio
} // namespace platform
