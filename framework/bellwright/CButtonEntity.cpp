/*
 * Implements a three-sprite push button. The constructors copy up, over and down sprites into
 * owned slots through one setter path, attach a caption and hand the button to the entity manager.
 * Render picks the sprite from the down, enabled and hover flags and remembers it, and HitTest
 * tests the over sprite's pixels in the button's own space. Mouse hooks record hover and press
 * state and forward each one to the listener by the button's name.
 */
#include "framework/bellwright/CButtonEntity.h"

#include "framework/tarn/AddToEntityManager.h"
#include "framework/tarn/CButtonListener.h"
#include "framework/tarn/SEngineServices.h"
#include "framework/services/CGameLog.h"
#include "framework/services/MousePosition.h"
#include "framework/services/PixelTest.h"

#include "engine/oakResourceManager.h"
#include "engine/oakSprite.h"
#include "engine/oakVector.h"

namespace Bellwright
{

namespace
{

// Colour channel value for a disabled button, against 255 when enabled.
constexpr DWORD kDisabledGrey = 165;
// Below this opacity the button takes no hits.
constexpr float kMinHittableOpacity = 0.001f;

CTextureHandle TextureOf(const CAnimation* animation)
{
    // A null animation gives an empty handle, and SetSpriteCopy then refuses the null sprite.
    return animation ? animation->GetTextureHandle() : CTextureHandle();
}

} // namespace

CButtonEntity::CButtonEntity(const std::string& up, const std::string& over, const std::string& down,
                             const std::string& name, TarnFramework::CButtonListener* listener)
    : m_listener(listener), m_caption(std::make_unique<CTextEntity>("")), m_currentSprite(nullptr),
      m_mouseOverScale(1.0f), m_hover(false), m_down(false), m_disableIfHidden(false), m_useRectAndTexture(false)
{
    SetName(name);
    // Empty names are skipped without a warning; unknown ones log one.
    if (!up.empty())
        SetSpriteUp(up);
    if (!over.empty())
        SetSpriteOver(over);
    if (!down.empty())
        SetSpriteDown(down);
    Build();
}

CButtonEntity::CButtonEntity(oakSprite* up, oakSprite* over, oakSprite* down, const std::string& name,
                             TarnFramework::CButtonListener* listener)
    : m_listener(listener), m_caption(std::make_unique<CTextEntity>("")), m_currentSprite(nullptr),
      m_mouseOverScale(1.0f), m_hover(false), m_down(false), m_disableIfHidden(false), m_useRectAndTexture(false)
{
    SetName(name);
    // Unlike empty names above, a null sprite here logs a warning, since SetSpriteCopy refuses
    // null.
    SetSpriteUp(up);
    SetSpriteOver(over);
    SetSpriteDown(down);
    Build();
}

CButtonEntity::CButtonEntity(CAnimation* up, CAnimation* over, CAnimation* down, const std::string& name,
                             TarnFramework::CButtonListener* listener)
    : m_listener(listener), m_caption(std::make_unique<CTextEntity>("")), m_currentSprite(nullptr),
      m_mouseOverScale(1.0f), m_hover(false), m_down(false), m_disableIfHidden(false), m_useRectAndTexture(false)
{
    SetName(name);
    // Each animation is passed on as the sprite to copy, together with its texture handle.
    SetSpriteUp(up);
    SetSpriteOver(over);
    SetSpriteDown(down);
    Build();
}

void CButtonEntity::Build()
{
    // Puts the button at the origin, then attaches the caption at the button's own offset, one
    // step up in z.
    SetXY(0.0f, 0.0f);
    SetZ(1.0f);
    m_caption->AttachTo(this);
    m_caption->SetXY(0.0f, 0.0f);
    m_caption->SetZ(1.0f);
    TarnFramework::AddToEntityManager(this);
}

CButtonEntity::~CButtonEntity()
{
    // Frees the caption before the base class's destructor runs.
    m_caption.reset();
}

bool CButtonEntity::IsShown() const
{
    // Shown only when visible, not destroyed and not hidden.
    return m_visible && !m_destroyed && !IsHidden();
}

void CButtonEntity::Update(float dt)
{
    if (m_disableIfHidden && !IsShown())
        return;
    CGUIControl::Update(dt);
}

void CButtonEntity::Render()
{
    // Any missing sprite means nothing is drawn, and m_currentSprite keeps its last value.
    if (!m_spriteUp || !m_spriteOver || !m_spriteDown)
        return;
    oakSprite* sprite = m_spriteUp.get();
    float scale = 1.0f;
    // Down or disabled wins over hover. For example, a disabled button under the mouse draws the
    // down sprite at scale 1.
    if (m_down || !m_enabled)
    {
        sprite = m_spriteDown.get();
    }
    else if (m_hover)
    {
        sprite = m_spriteOver.get();
        scale = m_mouseOverScale;
    }
    m_currentSprite = sprite;
    // For example, screen opacity 0.5 gives alpha 127. A disabled button has each colour channel
    // at 165 instead of 255.
    const DWORD grey = m_enabled ? 255 : kDisabledGrey;
    const DWORD alpha = static_cast<DWORD>(GetScrOpacity() * 255.0f);
    sprite->SetColor(ARGB(alpha, grey, grey, grey));
    // The hover enlargement multiplies the screen scale only while the over sprite is chosen.
    sprite->RenderEx(GetScrX(), GetScrY(), GetScrAngle(), GetScrScaleX() * scale, GetScrScaleY() * scale);
}

void CButtonEntity::Stop()
{
    // The leave is told before the base class stops, even when the mouse is still over the button.
    OnMouseOver(false);
    CGUIControl::Stop();
}

void CButtonEntity::Go()
{
    CGUIControl::Go();
    // The button hovers again if it is under the current mouse position, and m_down is cleared so
    // it draws up.
    const Point mouse = GetMousePos();
    if (HitTest(mouse.x, mouse.y))
        OnMouseOver(true);
    m_down = false;
}

void CButtonEntity::OnMouseOver(bool inside)
{
    // While paused, nothing is recorded and the listener hears nothing.
    if (IsPaused())
        return;
    // Every call reaches the listener: the control's mouse tracking tells each enter and leave once, and Stop and
    // Go tell theirs whatever the hover state was.
    m_hover = inside;
    // Get gives null once the listener has gone.
    if (TarnFramework::CButtonListener* listener = m_listener.Get())
    {
        if (inside)
            listener->OnButtonMouseEnter(m_name);
        else
            listener->OnButtonMouseLeave(m_name);
    }
    m_caption->OnMouseOver(inside);
}

void CButtonEntity::OnMouseButton(bool down)
{
    if (IsPaused())
        return;
    m_down = down;
    TarnFramework::CButtonListener* listener = m_listener.Get();
    // A press only records and tells the listener.
    if (down)
    {
        if (listener)
            listener->OnButtonPressed(m_name);
        return;
    }
    if (listener)
        listener->OnButtonReleased(m_name);
    // A release tells the listener first, then performs the action only when the base class's
    // pressed and mouse-over flags are both set.
    if (m_pressed && m_mouseOver)
        PerformAction();
}

bool CButtonEntity::HitTest(float x, float y)
{
    // Checked first, so a hidden or nearly transparent button never hits, even inside its
    // rectangle.
    if (!IsShown() || m_opacity < kMinHittableOpacity)
        return false;
    // The over sprite is preferred, and the last drawn sprite is the fallback. With neither, the
    // rectangle decides.
    const oakSprite* sprite = m_spriteOver ? m_spriteOver.get() : m_currentSprite;
    if (sprite == nullptr)
        return m_rect.Contains(x, y);
    if (m_useRectAndTexture && m_rect.Contains(x, y))
        return true;
    // The point in the sprite's own unscaled pixels; the mouse-over enlargement is not applied.
    oakVector local(x - GetScrX(), y - GetScrY());
    local.Rotate(-GetScrAngle());
    return TestSpritePixel(*sprite, local.x / GetScrScaleX(), local.y / GetScrScaleY());
}

void CButtonEntity::SetSpriteByName(SpriteSlot slot, TextureSlot texture, const std::string& name, const char* which)
{
    oakResourceManager* resources = TarnFramework::EngineServices()->resourceManager;
    // A missing resource manager counts as an unknown name.
    oakSprite* sprite = resources ? resources->GetSprite(name.c_str()) : nullptr;
    if (sprite == nullptr)
    {
        CGameLog::Instance()->Warning("Failed to set the " + std::string(which) + " sprite of button \"" + m_name +
                                      "\": no sprite \"" + name + "\"");
        return;
    }
    // Named sprites keep no texture reference.
    SetSpriteCopy(slot, texture, sprite, CTextureHandle(), which);
}

void CButtonEntity::SetSpriteCopy(SpriteSlot slot, TextureSlot texture, const oakSprite* sprite,
                                  const CTextureHandle& reference, const char* which)
{
    if (sprite == nullptr)
    {
        CGameLog::Instance()->Warning("Failed to set the " + std::string(which) + " sprite of button \"" + m_name +
                                      "\": no sprite given");
        return;
    }
    // The drawn sprite may be the one replaced.
    if (m_currentSprite == (this->*slot).get())
        m_currentSprite = nullptr;
    // The slot gets its own copy, and the given sprite stays with its caller.
    this->*slot = std::make_unique<oakSprite>(*sprite);
    // Assigning replaces the earlier reference, so the old texture is no longer held by this slot.
    this->*texture = reference;
}

void CButtonEntity::SetSpriteUp(const std::string& name)
{
    // The member pointers pick which sprite slot and texture slot one shared routine fills.
    SetSpriteByName(&CButtonEntity::m_spriteUp, &CButtonEntity::m_textureUp, name, "up");
}

void CButtonEntity::SetSpriteOver(const std::string& name)
{
    SetSpriteByName(&CButtonEntity::m_spriteOver, &CButtonEntity::m_textureOver, name, "over");
}

void CButtonEntity::SetSpriteDown(const std::string& name)
{
    SetSpriteByName(&CButtonEntity::m_spriteDown, &CButtonEntity::m_textureDown, name, "down");
}

void CButtonEntity::SetSpriteUp(oakSprite* sprite)
{
    SetSpriteCopy(&CButtonEntity::m_spriteUp, &CButtonEntity::m_textureUp, sprite, CTextureHandle(), "up");
}

void CButtonEntity::SetSpriteUp(CAnimation* animation)
{
    SetSpriteCopy(&CButtonEntity::m_spriteUp, &CButtonEntity::m_textureUp, animation, TextureOf(animation), "up");
}

void CButtonEntity::SetSpriteOver(oakSprite* sprite)
{
    SetSpriteCopy(&CButtonEntity::m_spriteOver, &CButtonEntity::m_textureOver, sprite, CTextureHandle(), "over");
}

void CButtonEntity::SetSpriteOver(CAnimation* animation)
{
    SetSpriteCopy(&CButtonEntity::m_spriteOver, &CButtonEntity::m_textureOver, animation, TextureOf(animation), "over");
}

void CButtonEntity::SetSpriteDown(oakSprite* sprite)
{
    SetSpriteCopy(&CButtonEntity::m_spriteDown, &CButtonEntity::m_textureDown, sprite, CTextureHandle(), "down");
}

void CButtonEntity::SetSpriteDown(CAnimation* animation)
{
    SetSpriteCopy(&CButtonEntity::m_spriteDown, &CButtonEntity::m_textureDown, animation, TextureOf(animation), "down");
}

CButtonEntity* CreateButton(const std::string& up, const std::string& over, const std::string& down,
                            const std::string& name, TarnFramework::CButtonListener* listener)
{
    // The constructor has already handed the button to the entity manager.
    return new CButtonEntity(up, over, down, name, listener);
}

CButtonEntity* CreateButton(oakSprite* up, oakSprite* over, oakSprite* down, const std::string& name,
                            TarnFramework::CButtonListener* listener)
{
    return new CButtonEntity(up, over, down, name, listener);
}

CButtonEntity* CreateButton(CAnimation* up, CAnimation* over, CAnimation* down, const std::string& name,
                            TarnFramework::CButtonListener* listener)
{
    return new CButtonEntity(up, over, down, name, listener);
}

} // namespace Bellwright
