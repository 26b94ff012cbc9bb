#pragma once

#include "framework/bellwright/CGUIControl.h"

#include <map>
#include <string>

//! The GUI control every screen of the game is made of. It fades in and out at a set speed (hiding or destroying
//! itself once faded out), stops its children at the start of a fade-out and sets them going at the start of a
//! fade-in, keeps a focus flag that the entity manager's focus stack drives, and presses named buttons for
//! shortcut keys while it has the focus. It draws nothing itself: its children are drawn with its opacity.
//!
//! Its Update replaces the GUI control's: screens have no key equivalent and track no mouse.
class CScreenEntity : public Bellwright::CGUIControl
{
public:
    explicit CScreenEntity(const std::string& name);
    ~CScreenEntity() override;

    //! The fades, then the shortcut keys.
    void Update(float dt) override;
    void OnFocusGained() override;
    void OnFocusLost() override;

    //! Starts a fade-in from the current opacity (cancelling a fade-out): the screen is shown, set going, and its
    //! children are set going.
    void ScreenShow();
    //! Starts a fade-out from the current opacity (cancelling a fade-in) and stops the children. Once the opacity
    //! reaches 0 the screen is hidden and stopped, or destroyed after ScreenDestroy. A screen already at opacity
    //! 0 completes this at once.
    void ScreenHide();
    //! Fades the screen out and then destroys it with all its children.
    virtual void ScreenDestroy();
    //! A button of the screen was pressed, or its shortcut key; screens override it to react. Empty here.
    virtual void ButtonPress(const std::string& name);
    //! True while the screen is the top of the entity manager's focus stack.
    virtual bool HasFocus() const;

    //! Opacity change per second while fading; 2.0 by default (a full fade takes 0.5 s). 0 freezes a fade.
    float GetFadeSpeedMultiplier() const { return m_fadeSpeedMultiplier; }
    void SetFadeSpeedMultiplier(float multiplier) { m_fadeSpeedMultiplier = multiplier; }

    //! Stops every child (a copy of the child list is walked, so a child may detach meanwhile).
    void StopChildren();
    //! Sets every child going.
    void ActivateChildren();

    bool IsShowing() const { return m_showing; }
    bool IsHiding() const { return m_hiding; }
    //! ScreenDestroy was called: the fade-out ends in the screen's destruction.
    bool IsDestroyAfterHide() const { return m_destroyAfterHide; }

protected:
    //! Pressing a key (engine key code) presses the button of that name while the screen has the focus.
    std::map<int, std::string> m_keyShortcuts;

private:
    void FadeIn(float& opacity, float dt);
    void FadeOut(float& opacity, float dt);
    //! The end of a fade-out: hidden, then destroyed or stopped.
    void CompleteHide();
    void PressShortcutKeys();

    bool m_hiding;           //!< a fade-out is in progress
    bool m_showing;          //!< a fade-in is in progress
    bool m_destroyAfterHide; //!< the end of the fade-out destroys the screen instead of stopping it
    bool m_hasFocus;
    float m_fadeSpeedMultiplier; //!< opacity per second
};
