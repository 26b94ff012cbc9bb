/*
 * Turns platform window messages into engine input events and state changes. HandleMessage
 * dispatches on the message type. Both the close command and Alt+F4 run the exit callback before
 * setting m_quitRequested. Alt+Enter goes through ToggleWindowed, System_SetState and
 * SetWindowMode, which restores the graphics. SetFrameRate and System_SetCursor update the timing
 * and cursor state that these paths use.
 */
#include "engine/OAK_Impl.h"

#include "platform/ExitWatchdog.h"
#include "platform/Platform.h"

// ---- The window procedure ----

void OAK_Impl::HandleMessage(const platform::Message& message)
{
    using platform::MessageType;
    switch (message.type)
    {
    case MessageType::Activate:
        // Focus changes are only passed on once graphics are ready, and only when the active state
        // actually flips.
        if (m_gfxReady && message.active != m_active)
            FocusChange(message.active);
        break;
    case MessageType::Close:
        HandleClose();
        break;
    case MessageType::SysKeyDown:
        HandleSysKeyDown(message);
        break;
    case MessageType::KeyDown:
        // The left and right Windows keys produce no key-down event.
        if (message.key != OAKK_LWIN && message.key != OAKK_RWIN)
            BuildEvent(INPUT_KEYDOWN, message.key, message.character, message.repeat ? OAKINP_REPEAT : 0, -1, -1);
        break;
    case MessageType::KeyUp:
    case MessageType::SysKeyUp:
        BuildEvent(INPUT_KEYUP, message.key, message.character, 0, -1, -1);
        break;
    case MessageType::MouseMove:
        BuildEvent(INPUT_MOUSEMOVE, 0, 0, 0, message.x, message.y);
        break;
    case MessageType::ButtonDown:
        BuildEvent(INPUT_MBUTTONDOWN, message.key, 0, 0, message.x, message.y);
        break;
    case MessageType::ButtonDoubleClick:
        // A double click is reported as a button-down event carrying the repeat flag.
        BuildEvent(INPUT_MBUTTONDOWN, message.key, 0, OAKINP_REPEAT, message.x, message.y);
        break;
    case MessageType::ButtonUp:
        BuildEvent(INPUT_MBUTTONUP, message.key, 0, 0, message.x, message.y);
        break;
    case MessageType::Wheel:
        // The wheel delta is counted in steps of 120: 240 gives 2 and -120 gives -1, while a delta
        // below 120 truncates to 0.
        BuildEvent(INPUT_MOUSEWHEEL, message.wheelDelta / 120, 0, 0, message.x, message.y);
        break;
    case MessageType::Paint:
        // The render callback is called for paint messages only in windowed mode.
        if (m_gfxReady && m_windowed && m_renderFunc)
            m_renderFunc();
        break;
    case MessageType::Size:
        break;
    }
}

void OAK_Impl::HandleSysKeyDown(const platform::Message& message)
{
    if (message.key == OAKK_F4)
    {
        // Alt+F4 asks the exit callback, then closes the window as the close command does (asking once more).
        platform::ExitWatchdog::NoteCloseRequest();
        if (m_exitFunc && !m_exitFunc())
            return;
        HandleClose();
    }
    else if (message.key == OAKK_ENTER)
    {
        // Alt+Enter switches between windowed and fullscreen.
        ToggleWindowed();
    }
    else
    {
        // Any other Alt key combination is reported as an ordinary key-down event.
        BuildEvent(INPUT_KEYDOWN, message.key, message.character, message.repeat ? OAKINP_REPEAT : 0, -1, -1);
    }
}

void OAK_Impl::HandleClose()
{
    // The exit watch starts before the exit callback saves; a program that may refuse never has it watched.
    platform::ExitWatchdog::NoteCloseRequest();
    // If the exit callback refuses, the window stays open and active.
    if (m_exitFunc && !m_exitFunc())
        return;
    m_active = false;
    m_quitRequested = true;
}

void OAK_Impl::FocusChange(bool active)
{
    m_active = active;
    UpdateCursor();
    if (active && m_focusGainFunc)
        m_focusGainFunc();
    else if (!active && m_focusLostFunc)
        m_focusLostFunc();
}

// Returns true only when the mode really changed. The before-toggle callback can veto the switch,
// and a failed switch is detected by m_windowed staying the same.
bool OAK_Impl::ToggleWindowed()
{
    if (m_beforeToggleFunc && !m_beforeToggleFunc())
        return false;
    const bool before = m_windowed;
    System_SetState(OAK_WINDOWED, !m_windowed);
    if (m_windowed == before)
        return false;
    if (m_afterToggleFunc)
        m_afterToggleFunc();
    return true;
}

void OAK_Impl::SetWindowMode(bool windowed)
{
    // If the platform switch fails, m_windowed is left as it was, which is what ToggleWindowed
    // checks.
    if (!platform::GetPlatform().SetFullscreen(!windowed))
    {
        System_Log("Failed to switch the window mode: %s", platform::GetPlatform().LastError().c_str());
        return;
    }
    m_windowed = windowed;
    GfxRestore();
    m_pointerToFollow = true;
}

void OAK_Impl::SetFrameRate(int fps)
{
    // Frame-rate changes are ignored while a scene is open.
    if (m_gfxReady && GfxSceneOpen())
        return;
    // A change counts as a vsync change when the sign of the setting flips. A setting of 60 gives
    // a fixed delta of 1000/60 = 16 ms, and 0 or a negative value gives no fixed delta.
    const bool vsyncChanged = (fps < 0) != (m_fpsSetting < 0);
    m_fpsSetting = fps;
    m_fixedDelta = fps > 0 ? static_cast<std::uint32_t>(1000 / fps) : 0;
    if (m_gfxReady && vsyncChanged)
    {
        platform::GetPlatform().SetVSync(fps == OAKFPS_VSYNC);
        GfxRestore();
    }
}

void OAK_Impl::UpdateCursor()
{
    if (!m_hwnd)
        return;
    // The cursor is hidden only while the window is active and mouse hiding is on.
    if (m_active && m_hideMouse)
        platform::GetPlatform().SetCursor(nullptr);
    else if (m_cursor)
        platform::GetPlatform().SetCursor(m_cursor);
}

void OAK_Impl::System_SetCursor(HCURSOR cursor)
{
    m_cursor = cursor;
    UpdateCursor();
}
