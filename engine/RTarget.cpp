/*
 * Creates a render target through the engine on first Get and frees it with Target_Free on Free.
 */
#include "engine/RTarget.h"

#include "engine/ResourceScriptParser.h"
#include "engine/ResourceScriptTokenizer.h"

std::uintptr_t RTarget::Get(oakResourceManager*)
{
    // A failed creation leaves handle at 0, so the next Get tries again.
    if (!handle)
        handle = engine->Target_Create(width, height, zbuffer);
    return handle;
}

void RTarget::Free()
{
    if (handle)
        engine->Target_Free(handle);
    handle = 0;
}

std::unique_ptr<ResDesc> RTarget::Clone() const
{
    return std::make_unique<RTarget>(*this);
}

bool RTarget::ParseParameter(ResourceScriptTokenizer& tz)
{
    switch (tz.TokenType())
    {
    case TT_PAR_SIZE:
        // The size parameter is read as the width, then the height.
        width = ResourceScriptParser::ReadInt(tz);
        height = ResourceScriptParser::ReadInt(tz);
        return true;
    case TT_PAR_ZBUFFER:
        zbuffer = ResourceScriptParser::ReadBool(tz);
        return true;
    default:
        return ResDesc::ParseParameter(tz);
    }
}
