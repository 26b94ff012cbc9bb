/*
 * Creates an oakDistortionMesh from an RDistort descriptor on first Get and deletes it on Free.
 * ParseParameter reads the texture, rectangle and mesh size, then the look parameters, then the
 * group.
 */
#include "engine/RDistort.h"

#include "engine/ResourceScriptParser.h"
#include "engine/ResourceScriptTokenizer.h"
#include "engine/oakDistortionMesh.h"
#include "engine/oakResourceManager.h"

std::uintptr_t RDistort::Get(oakResourceManager* rm)
{
    if (!handle)
    {
        // The mesh has cols by rows nodes and takes its texture, rectangle and blend mode. Clear
        // then sets every node to the descriptor's colour and depth.
        auto* mesh = new oakDistortionMesh(cols, rows);
        mesh->SetTexture(rm->GetTexture(texname.c_str(), resgroup));
        mesh->SetTextureRect(tx, ty, w, h);
        mesh->SetBlendMode(blend);
        mesh->Clear(color, z);
        handle = reinterpret_cast<std::uintptr_t>(mesh);
    }
    return handle;
}

void RDistort::Free()
{
    delete reinterpret_cast<oakDistortionMesh*>(handle);
    handle = 0;
}

std::unique_ptr<ResDesc> RDistort::Clone() const
{
    return std::make_unique<RDistort>(*this);
}

bool RDistort::ParseParameter(ResourceScriptTokenizer& tz)
{
    switch (tz.TokenType())
    {
    case TT_PAR_TEXTURE:
        texname = ResourceScriptParser::ReadString(tz);
        return true;
    case TT_PAR_RECT:
        ResourceScriptParser::ReadRect(tz, tx, ty, w, h);
        return true;
    case TT_PAR_MESH:
        // The mesh parameter reads the columns first, then the rows.
        cols = ResourceScriptParser::ReadInt(tz);
        rows = ResourceScriptParser::ReadInt(tz);
        return true;
    default:
        // Returns false when the token is neither a look parameter nor a group.
        return ParseLookParameter(tz, blend, color, z) || ResDesc::ParseParameter(tz);
    }
}
