#pragma once

#include "framework/bellwright/CAttributeStore.h"
#include "framework/bellwright/CInvocationArg.h"
#include "framework/bellwright/CPointer.h"
#include "framework/bellwright/CRefCounter.h"
#include "framework/tarn/CEntity.h"
#include "framework/services/Geometry.h"

#include <string>
#include <vector>

class OAK;

namespace luabind
{
namespace adl
{
class object;
}
} // namespace luabind

namespace Bellwright
{

//! Base of every interactive element: a hit rectangle, a script action with an optional sound, a key equivalent,
//! an enabled flag and named attributes. Controls poll the engine's mouse and keys in their own Update; the
//! topmost live control under the mouse (higher effective layer, then higher screen Z) is hovered and pressed,
//! and a press and release over it performs its action.
//!
//! A control is an entity and a counted object at once. The entity side owns it (the entity manager, or the
//! owner that deletes it); the control keeps one reference on itself for its whole life, so counted holders (a
//! notification naming it as sender) never delete it.
class CGUIControl : public TarnFramework::CEntity, public CRefCounter
{
public:
    using Action = CInvocationArg<CGUIControl*>;

    //! Joins the list of controls; does not hand the control to the entity manager.
    CGUIControl();
    //! Leaves the list of controls.
    ~CGUIControl() override;

    //! The key equivalent, then the mouse tracking.
    void Update(float dt) override;
    //! The rectangle's origin follows the entity's local position.
    void OnPositionChanged() override;

    //! Tracking saw the left button go down on the control (down) or come up after such a press; a release
    //! while the control is still hovered performs the action.
    virtual void OnMouseButton(bool down);
    //! Tracking found the mouse over the control, or no longer over it.
    virtual void OnMouseOver(bool inside);
    virtual void OnRightMouseButton(bool down);
    //! True when the rectangle contains the point, edges included.
    virtual bool HitTest(float x, float y);

    Rect GetRect() const { return m_rect; }
    //! Stores the hit rectangle; the entity does not move.
    void SetRect(float x, float y, float width, float height);
    int GetTag() const { return m_tag; }
    void SetTag(int tag) { m_tag = tag; }
    int GetKeyEquivalent() const { return m_keyEquivalent; }
    //! An engine key code 1..255; 0 and below mean none. A code above 255 is refused with a log line.
    void SetKeyEquivalent(int key);
    bool IsEnabled() const { return m_enabled; }
    //! A disabled control still tracks the mouse; only its action and sound stay silent.
    void SetEnabled(bool enabled) { m_enabled = enabled; }

    //! The action; owned by the control (null when none).
    Action* GetAction() const { return m_action.Get(); }
    //! The action becomes a call of the global script function with the control.
    void SetAction(const std::string& function);
    //! The action becomes a call of the function stored under function in scriptObject, as its method.
    void SetAction(const std::string& function, const luabind::adl::object& scriptObject);
    //! Any action; the control takes a reference (null clears the action).
    void SetAction(Action* action);
    //! The sound the action plays; empty for none.
    void SetActionSound(const std::string& name) { m_actionSound = name; }

    void SetAttribute(float value, const std::string& name) { m_attributes.SetAttribute(value, name); }
    void SetAttribute(const std::string& value, const std::string& name) { m_attributes.SetAttribute(value, name); }
    const CAttributeStore& GetAttributes() const { return m_attributes; }

    //! When enabled: plays the action sound, then runs the action with this control.
    void PerformAction();
    //! One pass of mouse tracking (see the class comment); Update calls it every frame.
    void TrackMouse();

    //! Every constructed control in construction order; an entry may be null while a tracking pass runs.
    static const std::vector<CGUIControl*>& GetControls();

    bool IsMouseOver() const { return m_mouseOver; }
    bool IsPressed() const { return m_pressed; }

protected:
    OAK* Engine() const { return m_oak; }
    //! Clears the hover state, telling OnMouseOver (false) when it was set.
    void LeaveMouse();

    CAttributeStore m_attributes;
    bool m_enabled;
    bool m_mouseOver;          //!< the last tracking pass found the control topmost under the mouse
    bool m_pressed;            //!< the left button went down while hovered and has not been seen released since
    bool m_rightPressed;       //!< the same for the right button
    CPointer<Action> m_action; //!< null when none
    std::string m_actionSound;
    int m_tag;
    int m_keyEquivalent; //!< 1..255, or 0 and below for none
    Rect m_rect;         //!< local coordinates, compared directly with the mouse's screen position

private:
    //! True when another live control under (x, y) lies above this one; level or lower ones lose their hover.
    bool IsCoveredAt(float x, float y);

    OAK* m_oak; //!< one engine reference, held for the control's life
};

} // namespace Bellwright
