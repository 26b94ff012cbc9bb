/*
 * Loads a whole file into memory through Resource_Load on first Get, and releases it with
 * Resource_Free on Free.
 */
#include "engine/RResource.h"

#include "engine/ResourceScriptParser.h"
#include "engine/ResourceScriptTokenizer.h"

std::uintptr_t RResource::Get(oakResourceManager*)
{
    if (!handle)
        handle = reinterpret_cast<std::uintptr_t>(engine->Resource_Load(filename.c_str(), nullptr));
    return handle;
}

void RResource::Free()
{
    if (handle)
        engine->Resource_Free(reinterpret_cast<void*>(handle));
    handle = 0;
}

std::unique_ptr<ResDesc> RResource::Clone() const
{
    return std::make_unique<RResource>(*this);
}

bool RResource::ParseParameter(ResourceScriptTokenizer& tz)
{
    if (tz.TokenType() != TT_PAR_FILENAME)
        return ResDesc::ParseParameter(tz);
    filename = ResourceScriptParser::ReadString(tz);
    return true;
}
