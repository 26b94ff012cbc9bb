#include "framework/bellwright/CRunLoop.h"

#include "framework/bellwright/CInputEvent.h"
#include "framework/bellwright/CRunLoopDelegate.h"
#include "engine/OAK.h"

#include <algorithm>
#include <deque>

namespace Bellwright
{

namespace
{

//! The running loops, innermost at the back; not counted.
std::deque<CRunLoop*>& RunLoopStack()
{
    static std::deque<CRunLoop*> stack;
    return stack;
}

} // namespace

CRunLoop* CRunLoop::GetCurrent()
{
    const std::deque<CRunLoop*>& stack = RunLoopStack();
    return stack.empty() ? nullptr : stack.back();
}

void CRunLoop::Run()
{
    if (m_delegate)
        m_delegate->RunLoopWillStart(this);
    AddRef();
    RunLoopStack().push_back(this);
    m_running = true;

    OAK* oak = oakCreate(OAK_VERSION);
    OAK* outerOak = m_oak;
    m_oak = oak;
    if (oak)
    {
        oak->System_SetState(OAK_FRAMEFUNC, &CRunLoop::FrameFunc);
        oak->System_Start();
    }
    // The engine's loop may end without this loop seeing its stop (a closed window, an engine that cannot run):
    // it must not stay on the stack, where the frame function would find it after it is gone.
    if (m_running)
        Stop();
    m_oak = outerOak;
    if (oak)
        oak->Release();
    Release();
}

bool CRunLoop::FrameFunc()
{
    CRunLoop* current = GetCurrent();
    return current ? current->Step() : true;
}

bool CRunLoop::Step()
{
    if (m_stopRequested)
    {
        Stop();
        return true;
    }
    if (!m_oak)
        return false;
    const float dt = m_oak->Timer_GetDelta();
    if (m_delegate)
        m_delegate->RunLoopFrame(this, dt);
    oakInputEvent engineEvent;
    while (m_oak->Input_GetEvent(&engineEvent))
    {
        if (!m_delegate)
            continue;
        CInputEvent event(engineEvent);
        m_delegate->RunLoopDidReceiveEvent(this, &event);
    }
    return false;
}

void CRunLoop::Stop()
{
    std::deque<CRunLoop*>& stack = RunLoopStack();
    const auto found = std::find(stack.rbegin(), stack.rend(), this);
    if (found != stack.rend())
        stack.erase(std::next(found).base());
    m_stopRequested = false;
    m_running = false;
    if (m_delegate)
        m_delegate->RunLoopDidStop(this);
}

} // namespace Bellwright
