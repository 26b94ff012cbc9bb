#pragma once

#include "framework/bellwright/CCursor.h"
#include "framework/bellwright/CElement.h"
#include "framework/bellwright/CInvocationArg.h"
#include "framework/bellwright/CPointer.h"
#include "framework/bellwright/CResponder.h"
#include "framework/bellwright/CRunLoop.h"
#include "framework/bellwright/CRunLoopDelegate.h"
#include "framework/bellwright/CTreeRoot.h"
#include "framework/services/Geometry.h"
#include "framework/tarn/CEngine.h"

#include <boost/shared_ptr.hpp>

#include <string>

namespace Bellwright
{

//! The root object of the application framework. On top of the engine owner it runs the main run loop as its
//! delegate, is the root of the element tree and the last responder for mouse events, creates the render context,
//! decides whether windowed mode fits the desktop, shows the cursor in one of five modes and offers a few desktop
//! services. There is one application per process; the game derives from it.
class CApplication : public TarnFramework::CEngine, public CTreeRoot, public CRunLoopDelegate, public CResponder
{
public:
    //! Builds the engine owner with "app.ini", an empty tree and the main run loop (delegate: this).
    CApplication();
    //! Deletes the render context, lets go of the tracking actions, the hovered element, the custom cursor and the
    //! run loop, unlinks the tree, then shuts the engine owner down.
    ~CApplication() override;

    //! The application; null when the engine owner is none (or no longer) an application.
    static CApplication* GetApplication();

    // ---- Engine owner hooks ----
    //! Updates the tree's children that are not paused, the custom cursor's animation and the cursor outside the
    //! window. False.
    bool Update(float dt) override;
    //! Draws the tree's visible children in order and the custom cursor. False.
    bool Render() override;
    //! The custom cursor stops being drawn. False.
    bool FocusLost() override;
    //! The custom cursor is drawn again; the desktop is measured anew and windowed mode checked. False.
    bool FocusGain() override;

    // ---- Start-up and loop ----
    //! Starts the engine owner, creates the render context, checks windowed mode, lifts the frame-rate cap and
    //! installs the window-mode callbacks. False (and nothing after it) when the engine owner cannot start.
    virtual bool Initialize();
    //! Seeds the random generator from the clock and runs the main run loop until it stops.
    void Run();
    //! Asks to end the program as closing the window does: OnExit, whose answer is not needed here.
    void Exit();
    CRunLoop* GetRunLoop() const { return m_runLoop.Get(); }

    // ---- Run-loop delegate ----
    //! The engine owner's frame; a set quit flag stops the loop at the start of the next frame.
    void RunLoopFrame(CRunLoop* loop, float dt) override;
    //! Mouse events go to tracking while it is on, else to the responders; key events are not dispatched.
    void RunLoopDidReceiveEvent(CRunLoop* loop, CInputEvent* event) override;

    // ---- Message box and window mode ----
    //! A message box with an OK button; never blocks without a display.
    virtual void ShowMessage(const std::string& caption, const std::string& text);
    //! Called after every window-mode switch; does nothing here.
    virtual void OnFullScreenChanged();

    bool IsFullScreen() const;
    //! Switches the window mode; windowed mode that does not fit the desktop is refused with a message (unless
    //! silent). The current mode is left alone.
    void SetFullScreen(bool fullScreen, bool silent);
    //! Windowed mode fits only a desktop larger than the screen in both directions; a windowed game on a desktop
    //! that is too small is told so and switched to full screen.
    void CheckWindowedModeSupport();
    //! Asked before every window-mode switch: false (after a message) for full screen to an unsupported windowed.
    bool CanToggleWindowMode();
    bool IsWindowedModeUnsupported() const { return m_windowedUnsupported; }
    static bool CanToggleWindowModeCallback();
    static bool WindowModeChangedCallback();

    // ---- Cursor ----
    //! Stores and applies mode; the same mode again does nothing.
    void SetCursorMode(ECursorDisplayMode mode);
    ECursorDisplayMode GetCursorMode() const { return m_cursorMode; }
    CCursor* GetCustomCursor() const { return m_customCursor.get(); } //!< null when none
    //! Makes cursor current and hands the window its system cursor (mode 3) or the arrow.
    void SetCustomCursor(const boost::shared_ptr<CCursor>& cursor);
    void SetCursorActive(bool active) { m_cursorActive = active; }

    // ---- Desktop services ----
    void Minimize();
    //! Opens the address on the first line of the text file at path; only http and https addresses are opened. A
    //! file that cannot be read does nothing.
    void OpenUrlFromFile(const std::string& path);
    //! The engine keeps running while the window is inactive.
    bool IsDontSuspend() const;
    void SetDontSuspend(bool dontSuspend);

    // ---- Mouse tracking ----
    //! While tracking, every input event goes to the move action (with the mouse position) until the left button
    //! is released, then the end action runs. Ignored while tracking; the move action runs at once.
    void BeginMouseTracking(CInvocationArg<Point>* moveAction, CInvocationArg<Point>* endAction);
    bool IsMouseTracking() const { return m_mouseTracking; }

    // ---- Responders ----
    using ResponderOperation = bool (CResponder::*)(CInputEvent*);
    //! Walks the chain from the hovered element (else the application) until a responder handles event.
    void DispatchToResponders(ResponderOperation operation, CInputEvent* event);
    //! The topmost element under point below root (null: the application's tree), children before their parent;
    //! visibility and pausing are not consulted. Null when none answers.
    CElement* FindElementAt(CTreeRoot* root, Point point);
    CElement* GetHoveredElement() const { return m_hoveredElement.Get(); }

protected:
    bool IsWindowed() const;

private:
    void MeasureDesktop();
    void ShowForcingFullScreen();
    void ApplyCursorMode(ECursorDisplayMode mode);
    void SetWindowCursor(HCURSOR cursor);
    void UpdateCustomCursorAnimation(float dt);
    void WatchCursorOutside();
    void DrawCustomCursor();
    void UpdateHoveredElement(CInputEvent* event);
    void HandleTrackingEvent(CInputEvent* event);
    void EndMouseTracking();

    bool m_windowedUnsupported = false;
    bool m_checkRunning = false; //!< the windowed-mode check is showing its message
    bool m_cursorActive = true;  //!< the custom cursor is drawn
    bool m_mouseTracking = false;
    bool m_watchCursorOutside = true; //!< the per-frame handling of a cursor outside the window runs
    int m_desktopWidth = 0;           //!< pixels, as last measured
    int m_desktopHeight = 0;
    CPointer<CRunLoop> m_runLoop;
    boost::shared_ptr<CCursor> m_customCursor;
    ECursorDisplayMode m_cursorMode = CURSOR_SYSTEM;
    CPointer<CElement> m_hoveredElement;
    CPointer<CInvocationArg<Point>> m_trackingMoveAction;
    CPointer<CInvocationArg<Point>> m_trackingEndAction;
};

//! The engine owner of the process (the application); null when there is none.
TarnFramework::CEngine* GetEngine();

} // namespace Bellwright
