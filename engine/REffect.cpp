/*
 * Loads a sound effect through the engine on first Get and frees it on Free.
 */
#include "engine/REffect.h"

#include "engine/ResourceScriptParser.h"
#include "engine/ResourceScriptTokenizer.h"

std::uintptr_t REffect::Get(oakResourceManager*)
{
    // A failed load leaves handle at 0, so the next Get tries again.
    if (!handle)
        handle = engine->Effect_Load(filename.c_str(), 0);
    return handle;
}

void REffect::Free()
{
    if (handle)
        engine->Effect_Free(handle);
    handle = 0;
}

std::unique_ptr<ResDesc> REffect::Clone() const
{
    return std::make_unique<REffect>(*this);
}

bool REffect::ParseParameter(ResourceScriptTokenizer& tz)
{
    if (tz.TokenType() != TT_PAR_FILENAME)
        return ResDesc::ParseParameter(tz);
    filename = ResourceScriptParser::ReadString(tz);
    return true;
}
