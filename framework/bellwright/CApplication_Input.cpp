/*
 * Routes input events from the run loop for the application. While mouse tracking is on, every
 * event goes to the tracking actions. Otherwise mouse button and scroll events walk the responder
 * chain, starting at the hovered element, and mouse moves re-pick the hovered element with a
 * front-to-back search of the element tree. Tracking starts with BeginMouseTracking. It ends on a
 * mouse-up, on the left button being found up, or when there is no engine.
 */
#include "framework/bellwright/CApplication.h"

#include "framework/bellwright/CInputEvent.h"
#include "framework/services/MousePosition.h"

namespace Bellwright
{

void CApplication::RunLoopDidReceiveEvent(CRunLoop* /*loop*/, CInputEvent* event)
{
    // Tracking takes every event, so no element sees clicks or hover changes until tracking ends.
    if (m_mouseTracking)
    {
        HandleTrackingEvent(event);
        return;
    }
    switch (event->GetType())
    {
    case CInputEvent::kMouseDown:
        DispatchToResponders(&CResponder::MouseDown, event);
        break;
    case CInputEvent::kMouseUp:
        DispatchToResponders(&CResponder::MouseUp, event);
        break;
    case CInputEvent::kRightMouseDown:
        DispatchToResponders(&CResponder::RightMouseDown, event);
        break;
    case CInputEvent::kRightMouseUp:
        DispatchToResponders(&CResponder::RightMouseUp, event);
        break;
    case CInputEvent::kMouseMove:
        UpdateHoveredElement(event);
        break;
    case CInputEvent::kScrollWheel:
        DispatchToResponders(&CResponder::ScrollWheel, event);
        break;
    // Any other event type, such as keys, is dropped here.
    default:
        break;
    }
}

void CApplication::UpdateHoveredElement(CInputEvent* event)
{
    // The engine's current position, not the event's: the mouse may have moved on since the event was queued.
    CElement* hit = FindElementAt(nullptr, GetMousePos());
    // The same element as before, or still none, sends no leave and enter pair.
    if (hit == m_hoveredElement.Get())
        return;
    // The old element hears it was left before the new one hears it was entered.
    if (m_hoveredElement)
        m_hoveredElement->MouseExited(event);
    m_hoveredElement = hit;
    if (m_hoveredElement)
        m_hoveredElement->MouseEntered(event);
}

void CApplication::DispatchToResponders(ResponderOperation operation, CInputEvent* event)
{
    // Held for the walk: a handler may change the hovered element.
    const CPointer<CElement> hovered(m_hoveredElement);
    // With nothing hovered, the chain starts at the application itself.
    CResponder* responder = hovered ? static_cast<CResponder*>(hovered.Get()) : static_cast<CResponder*>(this);
    // A responder returning true has handled the event and stops the walk. Otherwise the walk goes
    // on until a responder has no next one.
    while (!(responder->*operation)(event) && responder->GetNextResponder())
        responder = responder->GetNextResponder();
}

CElement* CApplication::FindElementAt(CTreeRoot* root, Point point)
{
    if (!root)
        root = this;
    // Children are sorted before the walk, which runs from the last child back to the first.
    root->SortChildrenIfDirty();
    const ChildList children(root->GetChildren());
    for (auto it = children.rbegin(); it != children.rend(); ++it)
    {
        CElement* child = it->Get();
        // Descendants are searched before the child itself, so an element nested in a hit parent
        // wins. A mouse-transparent child can still yield a hit descendant.
        if (CElement* found = FindElementAt(child, point))
            return found;
        if (!child->IsMouseTransparent() && child->HitTest(point))
            return child;
    }
    return nullptr;
}

// ---- Mouse tracking ----

void CApplication::BeginMouseTracking(CInvocationArg<Point>* moveAction, CInvocationArg<Point>* endAction)
{
    // A second Begin during tracking is ignored, and the first pair of actions stays.
    if (m_mouseTracking)
        return;
    m_mouseTracking = true;
    m_trackingMoveAction = moveAction;
    m_trackingEndAction = endAction;
    // The move action runs once at once with the current position, before any event arrives.
    if (m_trackingMoveAction)
        m_trackingMoveAction->Invoke(GetMousePos());
}

void CApplication::HandleTrackingEvent(CInputEvent* event)
{
    // Any event after the left button is found up ends tracking, even if that event is not a
    // mouse-up.
    if (!m_oak || !m_oak->Input_GetKeyState(OAKK_LBUTTON) || event->GetType() == CInputEvent::kMouseUp)
    {
        EndMouseTracking();
        return;
    }
    if (event->GetType() == CInputEvent::kMouseMove && m_trackingMoveAction)
    {
        // Held for the call, like the end action below, in case the action ends or restarts
        // tracking.
        const CPointer<CInvocationArg<Point>> action(m_trackingMoveAction);
        action->Invoke(GetMousePos());
    }
}

void CApplication::EndMouseTracking()
{
    // Held across the call: its holder lets go of it right after.
    const CPointer<CInvocationArg<Point>> endAction(m_trackingEndAction);
    if (endAction)
        endAction->Invoke(GetMousePos());
    // Cleared only after the end action has run, so tracking still counts as on while it runs.
    m_mouseTracking = false;
    m_trackingMoveAction = nullptr;
    m_trackingEndAction = nullptr;
}

} // namespace Bellwright
