/*
 * Builds an oakParticleSystem from a particle file and a named sprite resource on first Get, and
 * deletes it on Free.
 */
#include "engine/RParticle.h"

#include "engine/ResourceScriptParser.h"
#include "engine/ResourceScriptTokenizer.h"
#include "engine/oakParticleSystem.h"
#include "engine/oakResourceManager.h"

std::uintptr_t RParticle::Get(oakResourceManager* rm)
{
    if (!handle)
    {
        oakSprite* sprite = nullptr;
        // The sprite is found among the sprite descriptors and created through that descriptor's
        // own Get, so it belongs to that descriptor. An unknown name leaves the sprite null.
        if (ResDesc* spriteDesc = rm->FindResDesc(RES_SPRITE, spritename.c_str()))
            sprite = reinterpret_cast<oakSprite*>(spriteDesc->Get(rm));
        handle = reinterpret_cast<std::uintptr_t>(new oakParticleSystem(filename.c_str(), sprite));
    }
    return handle;
}

void RParticle::Free()
{
    // Only the particle system is deleted; the sprite stays with its own descriptor.
    delete reinterpret_cast<oakParticleSystem*>(handle);
    handle = 0;
}

std::unique_ptr<ResDesc> RParticle::Clone() const
{
    return std::make_unique<RParticle>(*this);
}

bool RParticle::ParseParameter(ResourceScriptTokenizer& tz)
{
    switch (tz.TokenType())
    {
    case TT_PAR_FILENAME:
        filename = ResourceScriptParser::ReadString(tz);
        return true;
    case TT_PAR_SPRITE:
        spritename = ResourceScriptParser::ReadString(tz);
        return true;
    default:
        return ResDesc::ParseParameter(tz);
    }
}
