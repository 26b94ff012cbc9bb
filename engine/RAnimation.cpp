/*
 * Builds an oakAnimation from an RAnimation descriptor on first Get and deletes it on Free.
 * ParseParameter reads the frame count, rate and mode itself, and leaves every other parameter to
 * RSprite.
 */
#include "engine/RAnimation.h"

#include "engine/ResourceScriptParser.h"
#include "engine/ResourceScriptTokenizer.h"
#include "engine/oakAnimation.h"
#include "engine/oakResourceManager.h"

std::uintptr_t RAnimation::Get(oakResourceManager* rm)
{
    // The animation is built once and cached in handle. The texture is resolved by name and group
    // through the resource manager.
    if (!handle)
    {
        const HTEXTURE tex = rm->GetTexture(texname.c_str(), resgroup);
        auto* animation = new oakAnimation(tex, frames, fps, tx, ty, w, h);
        ApplyLook(*animation);
        animation->SetMode(mode);
        handle = reinterpret_cast<std::uintptr_t>(animation);
    }
    return handle;
}

void RAnimation::Free()
{
    delete reinterpret_cast<oakAnimation*>(handle);
    handle = 0;
}

std::unique_ptr<ResDesc> RAnimation::Clone() const
{
    return std::make_unique<RAnimation>(*this);
}

bool RAnimation::ParseParameter(ResourceScriptTokenizer& tz)
{
    switch (tz.TokenType())
    {
    case TT_PAR_FRAMES:
        frames = ResourceScriptParser::ReadInt(tz);
        return true;
    case TT_PAR_FPS:
        fps = ResourceScriptParser::ReadFloat(tz);
        return true;
    case TT_PAR_MODE:
        ResourceScriptParser::ReadAnimationMode(tz, mode);
        return true;
    default:
        // Falling back to RSprite lets animations use the texture, rectangle, hot spot, flip and
        // look parameters.
        return RSprite::ParseParameter(tz);
    }
}
