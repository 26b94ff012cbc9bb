#pragma once

namespace Bellwright
{

class CInputEvent;
class CRunLoop;

//! What a run loop tells the object that drives the program's frames. Every notification does nothing in the base.
class CRunLoopDelegate
{
public:
    //! One queued engine input event of the frame; event is valid during the call only.
    virtual void RunLoopDidReceiveEvent(CRunLoop* /*loop*/, CInputEvent* /*event*/) {}
    virtual void RunLoopWillStart(CRunLoop* /*loop*/) {}
    virtual void RunLoopDidStop(CRunLoop* /*loop*/) {}
    //! The frame's work, before its input events; dt in seconds.
    virtual void RunLoopFrame(CRunLoop* /*loop*/, float /*dt*/) {}

protected:
    ~CRunLoopDelegate() = default;
};

} // namespace Bellwright
