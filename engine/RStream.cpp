/*
 * Opens an audio stream through the engine on first Get and frees it on Free.
 */
#include "engine/RStream.h"

#include "engine/ResourceScriptParser.h"
#include "engine/ResourceScriptTokenizer.h"

std::uintptr_t RStream::Get(oakResourceManager*)
{
    // A failed open leaves handle at 0, so the next Get tries again.
    if (!handle)
        handle = engine->Stream_Load(filename.c_str(), 0);
    return handle;
}

void RStream::Free()
{
    if (handle)
        engine->Stream_Free(handle);
    handle = 0;
}

std::unique_ptr<ResDesc> RStream::Clone() const
{
    return std::make_unique<RStream>(*this);
}

bool RStream::ParseParameter(ResourceScriptTokenizer& tz)
{
    if (tz.TokenType() != TT_PAR_FILENAME)
        return ResDesc::ParseParameter(tz);
    filename = ResourceScriptParser::ReadString(tz);
    return true;
}
