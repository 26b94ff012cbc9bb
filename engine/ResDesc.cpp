/*
 * Base code shared by all resource descriptors. It manages the engine reference, the group
 * parameter and the look parameters.
 */
#include "engine/ResDesc.h"

#include "engine/ResourceScriptParser.h"
#include "engine/ResourceScriptTokenizer.h"

OAK* ResDesc::engine = nullptr;

// Each descriptor takes an engine reference through oakCreate and releases it in its destructor.
// The static pointer is overwritten on each construction.
ResDesc::ResDesc() : resgroup(0), handle(0), next(nullptr)
{
    engine = oakCreate(OAK_VERSION);
}

// A copy keeps the name and group but not the handle or next, so a clone creates its own resource
// on its first Get.
ResDesc::ResDesc(const ResDesc& other) : name(other.name), resgroup(other.resgroup), handle(0), next(nullptr)
{
    engine = oakCreate(OAK_VERSION);
}

ResDesc::~ResDesc()
{
    engine->Release();
}

bool ResDesc::ParseParameter(ResourceScriptTokenizer& tz)
{
    if (tz.TokenType() != TT_PAR_RESGROUP)
        return false;
    resgroup = ResourceScriptParser::ReadInt(tz);
    return true;
}

// Returns true for a blend mode, colour or depth token. Callers then try ResDesc::ParseParameter
// for anything else.
bool ResDesc::ParseLookParameter(ResourceScriptTokenizer& tz, int& blend, DWORD& color, float& z)
{
    switch (tz.TokenType())
    {
    case TT_PAR_BLENDMODE:
        ResourceScriptParser::ReadBlendMode(tz, blend);
        return true;
    case TT_PAR_COLOR:
        color = ResourceScriptParser::ReadHex(tz);
        return true;
    case TT_PAR_ZORDER:
        z = ResourceScriptParser::ReadFloat(tz);
        return true;
    default:
        return false;
    }
}
