#include "framework/bellwright/CApplication.h"

#include "engine/OAK_Impl.h"
#include "engine/oakAnimation.h"
#include "platform/Platform.h"

namespace Bellwright
{

namespace
{

// The mode to bring back when the mouse returns to the window; saved when it left.
bool s_outsideModeSaved = false;
ECursorDisplayMode s_outsideMode = CURSOR_HIDDEN;

constexpr float kSmallCopyOffsetX = 20.0f;
constexpr float kSmallCopyOffsetY = 15.0f;
constexpr float kSmallCopyScale = 0.7f;

HCURSOR SystemArrow()
{
    return platform::GetPlatform().GetSystemCursor(platform::SystemCursor::Arrow);
}

} // namespace

void CApplication::SetCursorMode(ECursorDisplayMode mode)
{
    if (mode == m_cursorMode)
        return;
    m_cursorMode = mode;
    ApplyCursorMode(mode);
}

// The platform shows a cursor change at once, so the cursor-position refresh Windows needs is not made.
void CApplication::ApplyCursorMode(ECursorDisplayMode mode)
{
    if (!m_oak)
        return;
    switch (mode)
    {
    case CURSOR_HIDDEN:
        m_oak->System_SetState(OAK_HIDEMOUSE, true);
        SetWindowCursor(nullptr);
        break;
    case CURSOR_CUSTOM_DRAWN:
        m_oak->System_SetState(OAK_HIDEMOUSE, true);
        break;
    case CURSOR_SYSTEM:
    case CURSOR_SYSTEM_WITH_COPY:
        m_oak->System_SetState(OAK_HIDEMOUSE, false);
        SetWindowCursor(SystemArrow());
        break;
    case CURSOR_CUSTOM_SYSTEM:
        m_oak->System_SetState(OAK_HIDEMOUSE, false);
        SetWindowCursor(m_customCursor && m_customCursor->GetCursorHandle() ? m_customCursor->GetCursorHandle()
                                                                            : SystemArrow());
        break;
    }
}

void CApplication::SetWindowCursor(HCURSOR cursor)
{
    if (OAK_Impl* engine = OAK_Impl::Interface())
        engine->System_SetCursor(cursor);
}

void CApplication::SetCustomCursor(const boost::shared_ptr<CCursor>& cursor)
{
    if (cursor == m_customCursor)
        return;
    m_customCursor = cursor;
    if (m_cursorMode == CURSOR_CUSTOM_SYSTEM && m_customCursor && m_customCursor->GetCursorHandle())
        SetWindowCursor(m_customCursor->GetCursorHandle());
    else
        SetWindowCursor(SystemArrow());
}

void CApplication::UpdateCustomCursorAnimation(float dt)
{
    if (!m_customCursor)
        return;
    oakAnimation* animation = m_customCursor->GetAnimation();
    if (animation && animation->IsPlaying())
        animation->Update(dt);
}

void CApplication::DrawCustomCursor()
{
    oakAnimation* animation = m_customCursor->GetAnimation();
    if (!animation)
        return;
    if (m_cursorMode == CURSOR_CUSTOM_DRAWN)
        animation->Render(m_mouseX, m_mouseY);
    else if (m_cursorMode == CURSOR_SYSTEM_WITH_COPY && m_customCursor->HasSmallCopy())
        animation->RenderEx(m_mouseX + kSmallCopyOffsetX, m_mouseY + kSmallCopyOffsetY, 0.0f, kSmallCopyScale,
                            kSmallCopyScale);
}

void CApplication::WatchCursorOutside()
{
    if (!m_oak)
        return;
    if (m_oak->Input_IsMouseOver())
    {
        if (s_outsideModeSaved)
        {
            // Applied even when the field already holds it: outside, the arrow was shown without changing the field.
            s_outsideModeSaved = false;
            m_cursorMode = s_outsideMode;
            ApplyCursorMode(s_outsideMode);
        }
        return;
    }
    if (!s_outsideModeSaved)
    {
        s_outsideModeSaved = true;
        s_outsideMode = m_cursorMode;
        if (m_cursorMode != CURSOR_HIDDEN)
        {
            m_cursorMode = CURSOR_HIDDEN;
            ApplyCursorMode(CURSOR_HIDDEN);
        }
    }
    // Outside the client area (over the frame, the title bar or another window) the user sees the system arrow;
    // the mode field keeps its value.
    if (m_cursorMode != CURSOR_SYSTEM)
        ApplyCursorMode(CURSOR_SYSTEM);
}

} // namespace Bellwright
