#pragma once

#include "platform/audio/RefCounted.h"

namespace platform
{
namespace audio
{

//! Sample formats a source delivers; every decoder here delivers signed 16-bit samples.
enum class SampleFormat
{
    S16,
};

//! Decoded audio read frame by frame from a file or a memory buffer. A frame holds one sample per channel,
//! interleaved. Positions and lengths count frames. Not thread-safe: one reader at a time.
class SampleSource : public RefCounted
{
public:
    virtual void getFormat(int& channelCount, int& sampleRate, SampleFormat& sampleFormat) = 0;
    //! Reads up to frameCount frames into buffer (frameCount x channelCount samples); returns the number read,
    //! 0 at the end.
    virtual int read(int frameCount, void* buffer) = 0;
    //! Back to the first frame.
    virtual void reset() = 0;
    virtual bool isSeekable() = 0;
    //! Number of frames, 0 when the decoder cannot tell.
    virtual int getLength() = 0;
    //! Moves to frame position (clamped to 0..length); ignored when the source is not seekable.
    virtual void setPosition(int position) = 0;
    virtual int getPosition() = 0;
};

} // namespace audio
} // namespace platform
