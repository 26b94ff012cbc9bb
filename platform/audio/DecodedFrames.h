#pragma once

#include "platform/audio/SampleFrames.h"
#include "platform/audio/SampleSource.h"

#include <cstdint>
#include <vector>

namespace platform
{
namespace audio
{

//! A whole sound decoded into memory at open, so playing it reads no file.
class DecodedFrames final : public SampleFrames
{
public:
    //! Decodes source from its present position to its end.
    explicit DecodedFrames(SampleSource& source);

    bool Next(float& left, float& right) override;
    void Seek(int position) override;
    int Length() override { return m_frameCount; }
    bool Seekable() override { return true; }

private:
    std::vector<std::int16_t> m_samples; //!< interleaved, m_channelCount per frame
    int m_channelCount = 1;
    int m_frameCount = 0;
    int m_next = 0;
};

} // namespace audio
} // namespace platform
