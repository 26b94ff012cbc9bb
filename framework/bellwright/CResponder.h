#pragma once

namespace Bellwright
{

class CInputEvent;

//! A link of the chain that framework mouse events walk. Each handler answers whether it handled the event; the
//! base handles nothing. The event is only valid during the call. Always a base of a class with a virtual
//! destructor (CElement, CApplication).
class CResponder
{
public:
    virtual bool ReservedEvent1(CInputEvent* event);
    virtual bool MouseDown(CInputEvent* event);
    virtual bool MouseUp(CInputEvent* event);
    virtual bool RightMouseDown(CInputEvent* event);
    virtual bool RightMouseUp(CInputEvent* event);
    virtual bool ReservedEvent2(CInputEvent* event);
    virtual bool MouseEntered(CInputEvent* event); //!< the mouse moved onto the element
    virtual bool MouseExited(CInputEvent* event);  //!< the mouse moved off the element
    virtual bool ScrollWheel(CInputEvent* event);
    virtual bool ReservedEvent3(CInputEvent* event);
    virtual bool ReservedEvent4(CInputEvent* event);
    virtual bool ReservedQuery1(); //!< true in the base
    virtual bool ReservedQuery2(); //!< true in the base

    //! The responder asked when this one does not handle an event; null at the end of the chain. Not owned.
    CResponder* GetNextResponder() const { return m_nextResponder; }
    void SetNextResponder(CResponder* next) { m_nextResponder = next; }

protected:
    ~CResponder() = default;

private:
    CResponder* m_nextResponder = nullptr; //!< not owned
};

} // namespace Bellwright
