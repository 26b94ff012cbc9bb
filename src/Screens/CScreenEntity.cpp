#include "src/Screens/CScreenEntity.h"

#include "engine/OAK.h"

#include <list>

namespace
{

constexpr float kDefaultFadeSpeed = 2.0f;

} // namespace

CScreenEntity::CScreenEntity(const std::string& name)
    : m_hiding(false), m_showing(false), m_destroyAfterHide(false), m_hasFocus(false),
      m_fadeSpeedMultiplier(kDefaultFadeSpeed)
{
    SetName(name);
}

CScreenEntity::~CScreenEntity() = default;

void CScreenEntity::Update(float dt)
{
    float opacity = GetScrOpacity();
    FadeIn(opacity, dt);
    FadeOut(opacity, dt);
    PressShortcutKeys();
}

void CScreenEntity::FadeIn(float& opacity, float dt)
{
    if (!m_showing || opacity >= 1.0f)
        return;
    opacity += m_fadeSpeedMultiplier * dt;
    SetOpacity(opacity);
    if (opacity >= 1.0f)
        m_showing = false;
}

void CScreenEntity::FadeOut(float& opacity, float dt)
{
    if (!m_hiding)
        return;
    if (opacity > 0.0f)
    {
        opacity -= m_fadeSpeedMultiplier * dt;
        SetOpacity(opacity);
    }
    // Also a fade-out whose screen was made transparent by other means ends here rather than waiting forever.
    if (opacity <= 0.0f)
        CompleteHide();
}

void CScreenEntity::CompleteHide()
{
    m_hiding = false;
    CEntity::Hide();
    if (m_destroyAfterHide)
        Destroy();
    else
        m_stopped = true;
}

void CScreenEntity::PressShortcutKeys()
{
    OAK* oak = Engine();
    if (!oak)
        return;
    // A button handler may change the shortcuts: after each press the walk goes on from the next key.
    for (auto it = m_keyShortcuts.begin(); it != m_keyShortcuts.end();)
    {
        const int key = it->first;
        if (oak->Input_KeyDown(key) && HasFocus())
        {
            const std::string button = it->second;
            ButtonPress(button);
            it = m_keyShortcuts.upper_bound(key);
        }
        else
        {
            ++it;
        }
    }
}

void CScreenEntity::OnFocusGained()
{
    m_hasFocus = true;
}

void CScreenEntity::OnFocusLost()
{
    m_hasFocus = false;
}

void CScreenEntity::ScreenShow()
{
    m_showing = true;
    m_hiding = false;
    CEntity::Show();
    m_stopped = false;
    ActivateChildren();
}

void CScreenEntity::ScreenHide()
{
    m_hiding = true;
    m_showing = false;
    StopChildren();
    // A transparent screen has nothing to fade; it may also be stopped already, so no update would end the fade.
    if (GetScrOpacity() <= 0.0f)
        CompleteHide();
}

void CScreenEntity::ScreenDestroy()
{
    m_destroyAfterHide = true;
    ScreenHide();
}

void CScreenEntity::ButtonPress(const std::string&) {}

bool CScreenEntity::HasFocus() const
{
    return m_hasFocus;
}

void CScreenEntity::StopChildren()
{
    const std::list<CEntity*> children = m_children;
    for (CEntity* child : children)
        child->Stop();
}

void CScreenEntity::ActivateChildren()
{
    const std::list<CEntity*> children = m_children;
    for (CEntity* child : children)
        child->Go();
}
