#pragma once

#include "platform/audio/SampleFrames.h"
#include "platform/audio/SampleSource.h"

#include <cstdint>
#include <vector>

namespace platform
{
namespace audio
{

//! A sound decoded chunk by chunk while it plays (music), on the mixing thread.
class StreamedFrames final : public SampleFrames
{
public:
    explicit StreamedFrames(Ref<SampleSource> source);

    bool Next(float& left, float& right) override;
    void Seek(int position) override;
    int Length() override { return m_source->getLength(); }
    bool Seekable() override { return m_source->isSeekable(); }

private:
    Ref<SampleSource> m_source;
    int m_channelCount = 1;
    std::vector<std::int16_t> m_chunk; //!< decoded frames not yet played, interleaved
    int m_chunkFrames = 0;             //!< frames held in m_chunk
    int m_chunkNext = 0;               //!< index in m_chunk of the next frame
    int m_next = 0;                    //!< position of the next frame
};

} // namespace audio
} // namespace platform
