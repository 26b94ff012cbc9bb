/*
 * Pulls frames from a sample source in chunks of up to 2048 into an interleaved 16-bit buffer and
 * hands them out one stereo pair at a time. m_next follows the source position of the next frame
 * handed out, and Seek drops whatever is buffered so the next Next reads afresh.
 */
#include "platform/audio/StreamedFrames.h"

#include <utility>

namespace platform
{
namespace audio
{
namespace
{
constexpr int kChunkFrames = 2048;
}

StreamedFrames::StreamedFrames(Ref<SampleSource> source) : m_source(std::move(source))
{
    int sampleRate = 0;
    SampleFormat format = SampleFormat::S16;
    m_source->getFormat(m_channelCount, sampleRate, format);
    m_chunk.resize(static_cast<std::size_t>(kChunkFrames) * m_channelCount);
    m_next = m_source->getPosition();
}

bool StreamedFrames::Next(float& left, float& right)
{
    // Once the chunk is used up it is refilled; a read that returns zero or fewer frames means the
    // end, and the chunk stays empty.
    if (m_chunkNext == m_chunkFrames)
    {
        m_chunkFrames = m_source->read(kChunkFrames, m_chunk.data());
        m_chunkNext = 0;
        if (m_chunkFrames <= 0)
        {
            m_chunkFrames = 0;
            return false;
        }
    }
    FrameToStereo(m_chunk.data() + static_cast<std::size_t>(m_chunkNext) * m_channelCount, m_channelCount, left, right);
    ++m_chunkNext;
    ++m_next;
    return true;
}

void StreamedFrames::Seek(int position)
{
    // Seeking to where the next frame already is keeps the buffered chunk.
    if (position == m_next)
        return;
    // A source that cannot seek can still start over.
    if (position == 0)
        m_source->reset();
    else
        m_source->setPosition(position);
    m_next = m_source->getPosition();
    m_chunkFrames = 0;
    m_chunkNext = 0;
}

} // namespace audio
} // namespace platform
