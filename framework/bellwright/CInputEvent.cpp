/*
 * Turns engine input events into framework events: the constructor keeps the point and wheel
 * steps, and TypeOf maps the engine type, and for buttons the key, to a framework type.
 */
#include "framework/bellwright/CInputEvent.h"

#include "engine/OAK.h"

namespace Bellwright
{

CInputEvent::CInputEvent(const oakInputEvent& event)
    : m_x(event.x), m_y(event.y), m_type(TypeOf(event)), m_wheel(event.wheel)
{
}

int CInputEvent::TypeOf(const oakInputEvent& event)
{
    switch (event.type)
    {
    case INPUT_KEYDOWN:
        return kKeyDown;
    case INPUT_KEYUP:
        return kKeyUp;
    case INPUT_MBUTTONDOWN:
        // Buttons other than the left and right map to kNone.
        return event.key == OAKK_LBUTTON ? kMouseDown : event.key == OAKK_RBUTTON ? kRightMouseDown : kNone;
    case INPUT_MBUTTONUP:
        return event.key == OAKK_LBUTTON ? kMouseUp : event.key == OAKK_RBUTTON ? kRightMouseUp : kNone;
    case INPUT_MOUSEMOVE:
        return kMouseMove;
    case INPUT_MOUSEWHEEL:
        return kScrollWheel;
    // Every other engine type becomes kNone.
    default:
        return kNone;
    }
}

} // namespace Bellwright
