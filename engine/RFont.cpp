/*
 * Creates an oakFont from an RFont descriptor on first Get and deletes it on Free. ParseParameter
 * reads the font's own parameters first, then the look parameters, then the group.
 */
#include "engine/RFont.h"

#include "engine/ResourceScriptParser.h"
#include "engine/ResourceScriptTokenizer.h"
#include "engine/oakFont.h"

std::uintptr_t RFont::Get(oakResourceManager*)
{
    if (!handle)
    {
        // Every stored setting is applied to the font right after it is constructed, so the font
        // starts with the descriptor's look.
        auto* font = new oakFont(filename.c_str(), 0, mipmap);
        font->SetColor(color);
        font->SetZ(z);
        font->SetBlendMode(blend);
        font->SetScale(scale);
        font->SetProportion(proportion);
        font->SetTracking(tracking);
        font->SetSpacing(spacing);
        font->SetRotation(rotation);
        handle = reinterpret_cast<std::uintptr_t>(font);
    }
    return handle;
}

void RFont::Free()
{
    // Free is harmless when nothing was created, because deleting a null pointer does nothing.
    delete reinterpret_cast<oakFont*>(handle);
    handle = 0;
}

std::unique_ptr<ResDesc> RFont::Clone() const
{
    return std::make_unique<RFont>(*this);
}

bool RFont::ParseParameter(ResourceScriptTokenizer& tz)
{
    switch (tz.TokenType())
    {
    case TT_PAR_FILENAME:
        filename = ResourceScriptParser::ReadString(tz);
        return true;
    case TT_PAR_MIPMAP:
        mipmap = ResourceScriptParser::ReadBool(tz);
        return true;
    case TT_PAR_SCALE:
        scale = ResourceScriptParser::ReadFloat(tz);
        return true;
    case TT_PAR_PROPORTION:
        proportion = ResourceScriptParser::ReadFloat(tz);
        return true;
    case TT_PAR_ROTATION:
        rotation = ResourceScriptParser::ReadFloat(tz);
        return true;
    case TT_PAR_TRACKING:
        tracking = ResourceScriptParser::ReadFloat(tz);
        return true;
    case TT_PAR_SPACING:
        spacing = ResourceScriptParser::ReadFloat(tz);
        return true;
    default:
        // A token that is neither a font parameter nor a look parameter falls through to the group
        // check, which returns false for anything else.
        return ParseLookParameter(tz, blend, color, z) || ResDesc::ParseParameter(tz);
    }
}
