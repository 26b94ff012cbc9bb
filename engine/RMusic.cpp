/*
 * Loads music through the engine on first Get, sets its amplification, and frees it on Free.
 */
#include "engine/RMusic.h"

#include "engine/ResourceScriptParser.h"
#include "engine/ResourceScriptTokenizer.h"

std::uintptr_t RMusic::Get(oakResourceManager*)
{
    if (!handle)
    {
        handle = engine->Music_Load(filename.c_str(), 0);
        // Amplification is applied only after a successful load; a failed load leaves handle at 0,
        // so the next Get tries again.
        if (handle)
            engine->Music_SetAmplification(handle, amplify);
    }
    return handle;
}

void RMusic::Free()
{
    if (handle)
        engine->Music_Free(handle);
    handle = 0;
}

std::unique_ptr<ResDesc> RMusic::Clone() const
{
    return std::make_unique<RMusic>(*this);
}

bool RMusic::ParseParameter(ResourceScriptTokenizer& tz)
{
    switch (tz.TokenType())
    {
    case TT_PAR_FILENAME:
        filename = ResourceScriptParser::ReadString(tz);
        return true;
    case TT_PAR_AMPLIFY:
        // The amplify parameter is read as an integer.
        amplify = ResourceScriptParser::ReadInt(tz);
        return true;
    default:
        return ResDesc::ParseParameter(tz);
    }
}
