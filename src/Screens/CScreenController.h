#pragma once

#include "src/Screens/CScreenExDelegate.h"

#include <vector>

class CScreenEx;

//! Keeps the stack of scripted screens that have been made current, gives the current one the input focus of the
//! entity manager and hands every finished screen to the global script function "ScreenDidFinish". When the
//! current screen goes away, the one made current before it (the latest still present) comes back. Screens
//! belong to the entity manager; the controller only points at them.
class CScreenController : public CScreenExDelegate
{
public:
    CScreenController() = default;
    CScreenController(const CScreenController&) = delete;
    CScreenController& operator=(const CScreenController&) = delete;
    ~CScreenController() = default;

    //! Makes screen current: the previous one loses the focus, screen is pushed (unless it is on top already),
    //! becomes this controller's and gets the focus. Null leaves no current screen. The current screen again
    //! changes nothing.
    void SetCurrentScreen(CScreenEx* screen);
    CScreenEx* GetCurrentScreen() const { return m_current; } //!< null when none

    //! Calls the script function "ScreenDidFinish" with screen.
    void ScreenDidFinish(CScreenEx* screen) override;
    //! Forgets every entry of screen; when it was current, the latest remaining screen becomes current again.
    void RemoveScreen(CScreenEx* screen) override;
    //! Every screen forgets its delegate, so screens destroyed later no longer report here. The stack is kept.
    virtual void ClearScreens();

    //! The screens made current and not removed, oldest first; a screen may stand more than once.
    const std::vector<CScreenEx*>& GetScreens() const { return m_screens; }

private:
    std::vector<CScreenEx*> m_screens; //!< not owned
    CScreenEx* m_current = nullptr;    //!< not owned
};
