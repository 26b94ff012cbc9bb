#pragma once

#include "src/Base/CQuestionListener.h"
#include "src/Screens/CScreenEx.h"

#include <string>

//! The main menu. Its buttons, texts and pictures come from the scripts; the screen fades itself in when created,
//! fades in again whenever it gets the focus back while hidden, and plays "MouseOver" when the mouse enters one of
//! its buttons (the script functions for entering and leaving buttons are not called for the menu).
//!
//! The P key presses the button "SelectPlayer" while the menu has the focus: the child control of that name
//! performs its action, so the key does what the scripts make that button do.
class CMenuScreen : public CScreenEx, public CQuestionListener
{
public:
    //! Fades in on layer 1 at z -1, from opacity 0.
    explicit CMenuScreen(const std::string& name);

    //! Fades in again when the screen is hidden.
    void OnFocusGained() override;
    //! The enabled child control of that name (a shortcut key's button) performs its action; nothing when the menu
    //! has none.
    void ButtonPress(const std::string& name) override;
    //! Plays "MouseOver" once.
    void OnButtonMouseEnter(const std::string& name) override;
    //! Nothing: the menu tells the scripts nothing when the mouse leaves a button.
    void OnButtonMouseLeave(const std::string& name) override;
};

//! A new menu screen with that name, registered with the entity manager and fading in.
CMenuScreen* CreateMenuScreen(const std::string& name);
