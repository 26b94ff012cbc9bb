#pragma once

namespace platform
{
namespace audio
{

//! The frames a stream plays, read in order and turned into stereo floats (full scale 1.0). Used under the
//! mixer's lock only.
class SampleFrames
{
public:
    virtual ~SampleFrames() = default;

    //! The next frame; false at the end (left and right are then unchanged).
    virtual bool Next(float& left, float& right) = 0;
    //! The next frame read will be the one at position.
    virtual void Seek(int position) = 0;
    virtual int Length() = 0; //!< frames, 0 when unknown
    virtual bool Seekable() = 0;
};

//! One interleaved 16-bit frame as stereo: mono plays on both sides, channels beyond the second are dropped.
inline void FrameToStereo(const short* frame, int channelCount, float& left, float& right)
{
    constexpr float kScale = 1.0f / 32768.0f;
    left = frame[0] * kScale;
    right = (channelCount > 1 ? frame[1] : frame[0]) * kScale;
}

} // namespace audio
} // namespace platform
