/*
 * Sprite-drawing entity that either owns its sprite or borrows one; every setter goes through
 * Replace, which deletes the previous sprite only when it was owned. The creators and setters also
 * reset the tint and restore colours.
 */
#include "framework/tarn/CSpriteEntity.h"

#include "framework/tarn/EntityDrawing.h"
#include "engine/oakSprite.h"

namespace TarnFramework
{

CSpriteEntity::CSpriteEntity() : m_sprite(nullptr), m_color(0xFFFFFFFF), m_restoreColor(0xFFFFFFFF), m_ownsSprite(false)
{
    // Switched inactive at construction; the entity only draws.
    m_active = false;
}

CSpriteEntity::~CSpriteEntity()
{
    // Replacing with an unowned null deletes an owned sprite and leaves a borrowed one to its
    // owner.
    Replace(nullptr, false);
}

void CSpriteEntity::Replace(oakSprite* sprite, bool owned)
{
    if (m_ownsSprite)
        delete m_sprite;
    m_sprite = sprite;
    m_ownsSprite = owned;
}

void CSpriteEntity::CreateSprite(const std::string& textureName, float x, float y, float w, float h)
{
    const HTEXTURE tex = textureName.empty() ? 0 : EntityTexture(*m_engine, textureName, "sprite");
    Replace(new oakSprite(tex, x, y, w, h), true);
    m_sprite->SetHotSpot(w / 2.0f, h / 2.0f);
    // Both colours go back to the untinted default because the new sprite has no colour of its own
    // to copy.
    m_color = m_restoreColor = 0xFFFFFFFF;
}

void CSpriteEntity::CreateSpriteFromTexture(const std::string& textureName)
{
    if (textureName.empty())
    {
        Replace(new oakSprite(0, 0.0f, 0.0f, 1.0f, 1.0f), true);
    }
    else
    {
        const HTEXTURE tex = EntityTexture(*m_engine, textureName, "sprite");
        // A temporary engine interface is taken only to read the texture size and released
        // straight away; without it the sprite gets a 0 x 0 size.
        OAK* oak = oakCreate(OAK_VERSION);
        const float w = oak ? static_cast<float>(oak->Texture_GetWidth(tex, true)) : 0.0f;
        const float h = oak ? static_cast<float>(oak->Texture_GetHeight(tex, true)) : 0.0f;
        if (oak)
            oak->Release();
        Replace(new oakSprite(tex, 0.0f, 0.0f, w, h), true);
        m_sprite->SetHotSpot(w / 2.0f, h / 2.0f);
    }
    m_color = m_restoreColor = 0xFFFFFFFF;
}

void CSpriteEntity::SetSpriteRef(oakSprite* sprite)
{
    Replace(sprite, false);
    // A null reference leaves the colours as they were.
    if (m_sprite)
        m_color = m_restoreColor = m_sprite->GetColor();
}

void CSpriteEntity::SetSpriteCopy(const oakSprite& sprite)
{
    Replace(new oakSprite(sprite), true);
    m_color = m_restoreColor = m_sprite->GetColor();
}

void CSpriteEntity::Render()
{
    if (m_sprite)
        DrawTinted(*this, *m_sprite, m_color, m_restoreColor);
}

} // namespace TarnFramework
