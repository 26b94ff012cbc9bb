/*
 * Loads a texture from an image file through the engine on first Get and frees it with
 * Texture_Free on Free.
 */
#include "engine/RTexture.h"

#include "engine/ResourceScriptParser.h"
#include "engine/ResourceScriptTokenizer.h"

std::uintptr_t RTexture::Get(oakResourceManager*)
{
    if (!handle)
        handle = engine->Texture_Load(filename.c_str(), 0, mipmap);
    return handle;
}

void RTexture::Free()
{
    if (handle)
        engine->Texture_Free(handle);
    handle = 0;
}

std::unique_ptr<ResDesc> RTexture::Clone() const
{
    return std::make_unique<RTexture>(*this);
}

bool RTexture::ParseParameter(ResourceScriptTokenizer& tz)
{
    switch (tz.TokenType())
    {
    case TT_PAR_FILENAME:
        filename = ResourceScriptParser::ReadString(tz);
        return true;
    case TT_PAR_MIPMAP:
        mipmap = ResourceScriptParser::ReadBool(tz);
        return true;
    default:
        return ResDesc::ParseParameter(tz);
    }
}
