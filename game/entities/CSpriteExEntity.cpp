/*
 * Draws the entity's sprite tinted with the entity's own ARGB colour, its alpha scaled by the
 * screen opacity, and puts the sprite's colour back after each draw. The texture rectangle and hot
 * spot calls pass straight to the sprite when there is one, and CreateSprite registers each new
 * instance with the entity manager.
 */
#include "game/entities/CSpriteExEntity.h"

#include "framework/tarn/AddToEntityManager.h"
#include "engine/oakSprite.h"

#include <algorithm>

CSpriteExEntity::CSpriteExEntity() : m_colour(0xFFFFFFFF) {}

CSpriteExEntity::~CSpriteExEntity() = default;

void CSpriteExEntity::Render()
{
    if (!m_sprite || !IsVisible())
        return;
    const DWORD restore = m_sprite->GetColor();
    // Truncated toward zero; an opacity that SetScrOpacity left outside 0..1 must not spill into red.
    const float alpha = static_cast<float>(GETA(m_colour)) * GetScrOpacity();
    // For example, colour alpha 255 at opacity 0.5 gives 127.5, stored as 127; opacity 1.2 gives
    // 306, clamped to 255; a negative opacity gives 0.
    const DWORD alphaByte = alpha > 0.0f ? static_cast<DWORD>(std::min(alpha, 255.0f)) : 0;
    m_sprite->SetColor(SETA(m_colour, alphaByte));
    // Horizontal and vertical scale are both the single GetScrScale value.
    m_sprite->RenderEx(GetScrX(), GetScrY(), GetScrAngle(), GetScrScale(), GetScrScale());
    // Put back at once, so m_colour's tint never stays on the sprite after this draw.
    m_sprite->SetColor(restore);
}

void CSpriteExEntity::SetSpriteFromTexture(HTEXTURE texture, float x, float y, float w, float h)
{
    const oakSprite sprite(texture, x, y, w, h);
    SetSpriteCopy(sprite);
}

void CSpriteExEntity::SetHotSpot(float x, float y)
{
    if (!m_sprite)
        return;
    m_sprite->hotX = x;
    m_sprite->hotY = y;
}

oakRect CSpriteExEntity::GetTextureRect() const
{
    oakRect rect(0.0f, 0.0f, 0.0f, 0.0f);
    if (m_sprite)
        m_sprite->GetTextureRect(&rect.x1, &rect.y1, &rect.x2, &rect.y2);
    return rect;
}

void CSpriteExEntity::SetTextureRect(const oakRect& rect)
{
    if (m_sprite)
        m_sprite->SetTextureRect(rect.x1, rect.y1, rect.x2, rect.y2, true);
}

CSpriteExEntity* CreateSprite()
{
    auto* entity = new CSpriteExEntity();
    TarnFramework::AddToEntityManager(entity);
    return entity;
}
