/*
 * Gives each event handler of a responder a default that declines the event by returning false, so
 * it goes to the next responder; the two queries answer true.
 */
#include "framework/bellwright/CResponder.h"

namespace Bellwright
{

bool CResponder::ReservedEvent1(CInputEvent* /*event*/)
{
    return false;
}

// A subclass that handles presses overrides this and returns true to stop the event here.
bool CResponder::MouseDown(CInputEvent* /*event*/)
{
    return false;
}

bool CResponder::MouseUp(CInputEvent* /*event*/)
{
    return false;
}

bool CResponder::RightMouseDown(CInputEvent* /*event*/)
{
    return false;
}

bool CResponder::RightMouseUp(CInputEvent* /*event*/)
{
    return false;
}

bool CResponder::ReservedEvent2(CInputEvent* /*event*/)
{
    return false;
}

bool CResponder::MouseEntered(CInputEvent* /*event*/)
{
    return false;
}

bool CResponder::MouseExited(CInputEvent* /*event*/)
{
    return false;
}

bool CResponder::ScrollWheel(CInputEvent* /*event*/)
{
    return false;
}

bool CResponder::ReservedEvent3(CInputEvent* /*event*/)
{
    return false;
}

bool CResponder::ReservedEvent4(CInputEvent* /*event*/)
{
    return false;
}

bool CResponder::ReservedQuery1()
{
    return true;
}

bool CResponder::ReservedQuery2()
{
    return true;
}

} // namespace Bellwright
