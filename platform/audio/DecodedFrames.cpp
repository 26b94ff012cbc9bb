/*
 * Decodes a whole source into interleaved 16-bit samples, chunk by chunk, then serves its frames
 * from memory as stereo floats with random access.
 */
#include "platform/audio/DecodedFrames.h"

#include <algorithm>
#include <limits>

namespace platform
{
namespace audio
{
namespace
{
constexpr int kChunkFrames = 16384;
}

DecodedFrames::DecodedFrames(SampleSource& source)
{
    int sampleRate = 0;
    SampleFormat format = SampleFormat::S16;
    source.getFormat(m_channelCount, sampleRate, format);
    const std::size_t frameSize = static_cast<std::size_t>(m_channelCount);
    for (;;)
    {
        const std::size_t used = m_samples.size();
        // The buffer grows by a full chunk before each read and is cut back to what was read, so
        // it holds only whole frames; a 20000-frame mono source reads 16384, then 3616, then 0
        // frames, ending at 20000 samples.
        m_samples.resize(used + kChunkFrames * frameSize);
        const int read = source.read(kChunkFrames, m_samples.data() + used);
        m_samples.resize(used + static_cast<std::size_t>(std::max(read, 0)) * frameSize);
        // A negative count from read ends decoding just as 0 does.
        if (read <= 0)
            break;
    }
    m_samples.shrink_to_fit();
    // Capped at INT_MAX because positions and lengths are int.
    m_frameCount = static_cast<int>(
        std::min<std::size_t>(m_samples.size() / frameSize, static_cast<std::size_t>(std::numeric_limits<int>::max())));
}

bool DecodedFrames::Next(float& left, float& right)
{
    if (m_next >= m_frameCount)
        return false;
    FrameToStereo(m_samples.data() + static_cast<std::size_t>(m_next) * m_channelCount, m_channelCount, left, right);
    ++m_next;
    return true;
}

void DecodedFrames::Seek(int position)
{
    // Seeking to m_frameCount or beyond makes the next Next return false at once.
    m_next = std::clamp(position, 0, m_frameCount);
}

} // namespace audio
} // namespace platform
