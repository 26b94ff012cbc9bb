/*
 * Creates an oakSprite from an RSprite descriptor on first Get and deletes it on Free. ApplyLook
 * copies the descriptor's look onto a sprite, and RAnimation reuses it.
 */
#include "engine/RSprite.h"

#include "engine/ResourceScriptParser.h"
#include "engine/ResourceScriptTokenizer.h"
#include "engine/oakResourceManager.h"
#include "engine/oakSprite.h"

std::uintptr_t RSprite::Get(oakResourceManager* rm)
{
    if (!handle)
    {
        // The texture is resolved by name and group through the resource manager when the sprite
        // is first created.
        const HTEXTURE tex = rm->GetTexture(texname.c_str(), resgroup);
        auto* sprite = new oakSprite(tex, tx, ty, w, h);
        ApplyLook(*sprite);
        handle = reinterpret_cast<std::uintptr_t>(sprite);
    }
    return handle;
}

void RSprite::Free()
{
    delete reinterpret_cast<oakSprite*>(handle);
    handle = 0;
}

std::unique_ptr<ResDesc> RSprite::Clone() const
{
    return std::make_unique<RSprite>(*this);
}

// RAnimation::Get calls this too, so a change here affects both sprites and animations.
void RSprite::ApplyLook(oakSprite& sprite) const
{
    sprite.SetColor(color, -1);
    sprite.SetZ(z);
    sprite.SetBlendMode(blend);
    sprite.SetHotSpot(hotX, hotY);
    sprite.SetFlip(flipX, flipY, false);
}

bool RSprite::ParseParameter(ResourceScriptTokenizer& tz)
{
    switch (tz.TokenType())
    {
    case TT_PAR_TEXTURE:
        texname = ResourceScriptParser::ReadString(tz);
        return true;
    case TT_PAR_RECT:
        ResourceScriptParser::ReadRect(tz, tx, ty, w, h);
        return true;
    case TT_PAR_HOTSPOT:
        // The hot spot is read as x, then y.
        hotX = ResourceScriptParser::ReadFloat(tz);
        hotY = ResourceScriptParser::ReadFloat(tz);
        return true;
    case TT_PAR_FLIP:
        // Flipping is read as horizontal, then vertical.
        flipX = ResourceScriptParser::ReadBool(tz);
        flipY = ResourceScriptParser::ReadBool(tz);
        return true;
    default:
        return ParseLookParameter(tz, blend, color, z) || ResDesc::ParseParameter(tz);
    }
}
