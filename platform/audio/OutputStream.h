#pragma once

#include "platform/audio/RefCounted.h"

namespace platform
{
namespace audio
{

//! One sound playing on a device. Positions and lengths count frames of the sound's own sample rate.
//! A stream that reaches its end without repeat stops and goes back to position 0, so the next play starts
//! from the beginning. Every operation is safe to call while the device mixes on its own thread.
class OutputStream : public RefCounted
{
public:
    //! Starts or continues from the present position; nothing changes when it already plays.
    virtual void play() = 0;
    //! Halts where it is.
    virtual void stop() = 0;
    virtual bool isPlaying() = 0;
    //! Back to the first frame; a playing stream plays on from there.
    virtual void reset() = 0;

    //! With repeat the stream starts again from the first frame when it reaches its end.
    virtual void setRepeat(bool repeat) = 0;
    virtual bool getRepeat() = 0;

    //! 0 (silent) .. 1 (as decoded); clamped.
    virtual void setVolume(float volume) = 0;
    virtual float getVolume() = 0;
    //! -1 (left only) .. 0 (centre) .. 1 (right only); clamped.
    virtual void setPan(float pan) = 0;
    virtual float getPan() = 0;

    virtual bool isSeekable() = 0;
    //! Number of frames, 0 when unknown.
    virtual int getLength() = 0;
    //! Frames per second of the sound itself (not of the device it plays on).
    virtual int getSampleRate() = 0;
    //! Moves to a frame (clamped to 0..length); ignored when the stream is not seekable.
    virtual void setPosition(int position) = 0;
    virtual int getPosition() = 0;
};

} // namespace audio
} // namespace platform
