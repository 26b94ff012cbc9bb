#include "engine/ResDesc.h"

#include "engine/ResourceScriptParser.h"
#include "engine/ResourceScriptTokenizer.h"

OAK* ResDesc::engine = nullptr;

ResDesc::ResDesc() : resgroup(0), handle(0), next(nullptr)
{
    engine = oakCreate(OAK_VERSION);
}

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
