#pragma once

#include "framework/bellwright/CRefCounter.h"

class OAK;

namespace Bellwright
{

class CRunLoopDelegate;

//! Drives the engine's loop: while it runs it is the engine's frame function, and each frame it hands its delegate
//! the frame and then every queued engine input event as a CInputEvent. Running loops form a stack; a loop run
//! during a frame of another nests inside it, and the frame function always serves the innermost one. Counted.
class CRunLoop : public CRefCounter
{
public:
    CRunLoop() = default;
    CRunLoop(const CRunLoop&) = delete;
    CRunLoop& operator=(const CRunLoop&) = delete;

    //! Runs the engine's loop until a stop request is seen at the start of a frame (or the engine's loop ends on
    //! its own, e.g. when the window closes). Re-entrant.
    void Run();
    //! The loop ends at the start of the next frame; the current frame is finished.
    void RequestStop() { m_stopRequested = true; }
    bool IsRunning() const { return m_running; }
    //! Not owned; null: no notifications, events are still drained.
    void SetDelegate(CRunLoopDelegate* delegate) { m_delegate = delegate; }

    //! The innermost running loop; null when none runs.
    static CRunLoop* GetCurrent();
    //! The engine's frame function while a loop runs: steps the innermost loop. True ends the engine's loop.
    static bool FrameFunc();
    //! One frame: a pending stop ends the loop (true); otherwise the delegate's frame and then the input events.
    bool Step();

private:
    void Stop();

    bool m_running = false;
    bool m_stopRequested = false;
    CRunLoopDelegate* m_delegate = nullptr; //!< not owned
    OAK* m_oak = nullptr;                   //!< one engine reference while running
};

} // namespace Bellwright
