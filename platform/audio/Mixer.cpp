/*
 * Sums the registered streams, block by block, into a float buffer and converts the sum to 16-bit
 * samples. Add, Remove and AddTo all take m_mutex, so a stream cannot leave the list while it is
 * being mixed.
 */
#include "platform/audio/Mixer.h"

#include "platform/audio/MixedStream.h"

#include <algorithm>
#include <cmath>

namespace platform
{
namespace audio
{
Mixer::Mixer(int sampleRate) : m_sampleRate(sampleRate), m_accumulator(kBlockFrames * 2) {}

void Mixer::Add(MixedStream* stream)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_streams.push_back(stream);
}

void Mixer::Remove(MixedStream* stream)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_streams.erase(std::remove(m_streams.begin(), m_streams.end(), stream), m_streams.end());
}

void Mixer::Mix(std::int16_t* out, int frames)
{
    float* sum = m_accumulator.data();
    while (frames > 0)
    {
        // Work goes in blocks of at most kBlockFrames, so the one preallocated accumulator
        // suffices; 2500 frames mix as 1024, 1024 and 452.
        const int block = std::min(frames, kBlockFrames);
        std::fill(sum, sum + block * 2, 0.0f);
        AddTo(sum, block);
        ClipTo16Bits(sum, out, block * 2);
        out += block * 2;
        frames -= block;
    }
}

void Mixer::AddTo(float* sum, int frames)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (MixedStream* stream : m_streams)
        stream->MixInto(sum, frames);
}

void Mixer::ClipTo16Bits(const float* sum, std::int16_t* out, int count)
{
    for (int i = 0; i < count; ++i)
    {
        // Scaling by 32768 maps -1.0 to -32768; +1.0 would give 32768, one past the range, so the
        // top is clamped to 32767 before rounding to the nearest integer.
        const float scaled = std::clamp(sum[i] * 32768.0f, -32768.0f, 32767.0f);
        out[i] = static_cast<std::int16_t>(std::lrint(scaled));
    }
}

} // namespace audio
} // namespace platform
