/*
 * Reads a resource script into descriptors and registers them with an oakResourceManager, without
 * loading any resource. The constructor loads the script text, registers an RScript descriptor
 * under the script's name and runs Parse over a ResourceScriptTokenizer. Parse sends each
 * "Include" to a nested parser and each resource keyword to ParseResource, which handles the name
 * and optional base and then calls ParseBlock. ParseBlock hands each parameter keyword to the
 * descriptor's ParseParameter, which reads its value through the static Read* helpers. Every error
 * is logged with the current token, and the parser skips ahead to a point where it can resume.
 */
#include "engine/ResourceScriptParser.h"

#include "engine/RAnimation.h"
#include "engine/RDistort.h"
#include "engine/REffect.h"
#include "engine/RFont.h"
#include "engine/RMusic.h"
#include "engine/RParticle.h"
#include "engine/RResource.h"
#include "engine/RScript.h"
#include "engine/RSprite.h"
#include "engine/RStream.h"
#include "engine/RStringTable.h"
#include "engine/RTarget.h"
#include "engine/RTexture.h"
#include "engine/ResourceScriptTokenizer.h"
#include "engine/oakResourceManager.h"

OAK* ResourceScriptParser::engine = nullptr;

namespace
{

// Maps a ResType code to a new, empty descriptor of that kind. Codes outside the listed cases,
// including RES_SCRIPT, give an RScript.
std::unique_ptr<ResDesc> CreateResDesc(int type)
{
    switch (type)
    {
    case RES_RESOURCE:
        return std::make_unique<RResource>();
    case RES_TEXTURE:
        return std::make_unique<RTexture>();
    case RES_EFFECT:
        return std::make_unique<REffect>();
    case RES_MUSIC:
        return std::make_unique<RMusic>();
    case RES_STREAM:
        return std::make_unique<RStream>();
    case RES_TARGET:
        return std::make_unique<RTarget>();
    case RES_SPRITE:
        return std::make_unique<RSprite>();
    case RES_ANIMATION:
        return std::make_unique<RAnimation>();
    case RES_FONT:
        return std::make_unique<RFont>();
    case RES_PARTICLE:
        return std::make_unique<RParticle>();
    case RES_DISTORT:
        return std::make_unique<RDistort>();
    case RES_STRTABLE:
        return std::make_unique<RStringTable>();
    default:
        return std::make_unique<RScript>();
    }
}

// One flag word: the token code, the bit it affects, and whether it sets or clears that bit.
struct FlagRule
{
    int code;
    int bit;
    bool set;
};

const FlagRule s_blendFlags[] = {
    {TT_CON_COLORMUL, BLEND_COLORADD, false},    {TT_CON_COLORADD, BLEND_COLORADD, true},
    {TT_CON_ALPHABLEND, BLEND_ALPHABLEND, true}, {TT_CON_ALPHAADD, BLEND_ALPHABLEND, false},
    {TT_CON_ZWRITE, BLEND_ZWRITE, true},         {TT_CON_NOZWRITE, BLEND_ZWRITE, false},
};

// The bits of oakAnimation's play mode: 1 reverse, 2 ping-pong, 4 loop.
const FlagRule s_modeFlags[] = {
    {TT_CON_FORWARD, 1, false},    {TT_CON_REVERSE, 1, true}, {TT_CON_PINGPONG, 2, true},
    {TT_CON_NOPINGPONG, 2, false}, {TT_CON_LOOP, 4, true},    {TT_CON_NOLOOP, 4, false},
};

// Reads a list such as "= ALPHAADD, ZWRITE". Starting from the current bits, this clears
// BLEND_ALPHABLEND and sets BLEND_ZWRITE. Later flags win, so "= LOOP, NOLOOP" leaves bit 4
// cleared.
template <std::size_t N> void ReadFlags(ResourceScriptTokenizer& tz, int& bits, const FlagRule (&rules)[N])
{
    for (;;)
    {
        const int separator = tz.GetToken();
        if (separator != TT_EQUALS && separator != TT_SEPARATOR)
        {
            // The token after the last flag is not a separator, so it is put back for the caller.
            tz.PutBack();
            return;
        }
        const int flag = tz.GetToken();
        const FlagRule* rule = nullptr;
        for (const FlagRule& candidate : rules)
            if (candidate.code == flag)
                rule = &candidate;
        // An unknown flag is logged and skipped, and the list goes on after it.
        if (!rule)
            tz.ScriptError("Unsupported value ", ".");
        else if (rule->set)
            bits |= rule->bit;
        else
            bits &= ~rule->bit;
    }
}

} // namespace

ResourceScriptParser::ResourceScriptParser(oakResourceManager* rm, ResourceScriptTokenizer* includer,
                                           const char* scriptName)
    : manager(rm)
{
    // A new engine reference for each parser; the destructor releases it.
    engine = oakCreate(OAK_VERSION);
    const char* name = scriptName ? scriptName : "";

    // A script descriptor is registered before the first token is read, so a script that includes itself
    // (directly or through others) is refused here.
    if (manager->FindResDesc(RES_SCRIPT, name))
    {
        if (includer)
            includer->ScriptError("Script ", " already has been parsed.");
        return;
    }

    DWORD size = 0;
    // size is the byte count reported by Resource_Load. The text is copied before the buffer is
    // freed.
    void* data = engine->Resource_Load(name, &size);
    if (!data)
    {
        if (includer)
            includer->ScriptError("Script ", " not found.");
        else
            engine->System_Log("Script '%s' not found.", name);
        return;
    }
    // The text ends at its first zero byte, as a C string would.
    const std::string text(static_cast<const char*>(data), size);
    engine->Resource_Free(data);

    auto script = std::make_unique<RScript>();
    script->name = name;
    // Registered before parsing, so an Include of this name anywhere inside it is caught by the
    // check above.
    manager->AddResDesc(RES_SCRIPT, std::move(script));

    ResourceScriptTokenizer tz(name, text.c_str());
    Parse(tz);
}

ResourceScriptParser::~ResourceScriptParser()
{
    engine->Release();
}

void ResourceScriptParser::Parse(ResourceScriptTokenizer& tz)
{
    for (;;)
    {
        const int token = tz.GetToken();
        if (token == TT_END)
            return;
        if (token == TT_RES_INCLUDE)
        {
            // The token after Include is used as the script name, whatever its type.
            tz.GetToken();
            const std::string included = tz.TokenValue();
            // A temporary parser parses the included script completely during this statement and
            // is destroyed at its end. Errors it finds before reading are logged through this
            // tokenizer, at the Include's line.
            ResourceScriptParser(manager, &tz, included.c_str());
        }
        else if (ResourceScriptTokenizer::IsResourceKeyword(token))
            ParseResource(tz, token - TT_RES_INCLUDE);
        else
        {
            tz.ScriptError("Unrecognized resource specificator ", ".");
            SkipToNextResource(tz);
        }
    }
}

void ResourceScriptParser::ParseResource(ResourceScriptTokenizer& tz, int type)
{
    // The token after the keyword is the name, whatever its type. Names only have to be unique
    // within one kind.
    tz.GetToken();
    const std::string name = tz.TokenValue();
    if (manager->FindResDesc(type, name.c_str()))
    {
        tz.ScriptError("Resource ", " of the same type already has been defined.");
        SkipToNextResource(tz);
        return;
    }

    const ResDesc* base = nullptr;
    // After an optional ": base", the next token is read so that TokenType holds what should be
    // "{".
    if (tz.GetToken() == TT_BASED)
    {
        tz.GetToken();
        base = manager->FindResDesc(type, tz.TokenValue().c_str());
        // An unknown base is logged, and the block is still parsed into a new descriptor of this
        // kind.
        if (!base)
            tz.ScriptError("Base resource ", " is not defined.");
        tz.GetToken();
    }

    if (tz.TokenType() != TT_OPENBLOCK)
    {
        tz.ScriptError("Illegal resource syntax, ", " found; '{' expected.");
        SkipToNextResource(tz);
        return;
    }
    ParseBlock(tz, type, name, base);
}

void ResourceScriptParser::ParseBlock(ResourceScriptTokenizer& tz, int type, const std::string& name,
                                      const ResDesc* base)
{
    // A clone keeps the base's group and parameters, and the block's parameters then override
    // them.
    std::unique_ptr<ResDesc> desc = base ? base->Clone() : CreateResDesc(type);
    desc->name = name;
    while (NextParameter(tz))
        if (!desc->ParseParameter(tz))
            SkipUnsupportedParameter(tz);
    // Registered even after errors, with what was read.
    manager->AddResDesc(type, std::move(desc));
}

bool ResourceScriptParser::NextParameter(ResourceScriptTokenizer& tz)
{
    const int token = tz.GetToken();
    if (token == TT_CLOSEBLOCK)
        return false;
    // A missing "}" is detected at the next resource keyword or the end. That token is put back so
    // that Parse handles it.
    if (token == TT_END || ResourceScriptTokenizer::IsResourceKeyword(token))
    {
        tz.PutBack();
        tz.ScriptError("'}' missed, ", " encountered.");
        return false;
    }
    return true;
}

// Skips the value of a parameter the kind does not accept, up to the next parameter keyword, "}",
// resource keyword or end. That token is put back for NextParameter.
void ResourceScriptParser::SkipUnsupportedParameter(ResourceScriptTokenizer& tz)
{
    tz.ScriptError("Unsupported resource parameter ", ".");
    int token;
    do
        token = tz.GetToken();
    while (token != TT_END && token != TT_CLOSEBLOCK && !ResourceScriptTokenizer::IsParameterKeyword(token) &&
           !ResourceScriptTokenizer::IsResourceKeyword(token));
    tz.PutBack();
}

void ResourceScriptParser::SkipToNextResource(ResourceScriptTokenizer& tz)
{
    // The current token counts: after "Sprite a Texture b { }" the texture is parsed normally.
    while (tz.TokenType() != TT_END && !ResourceScriptTokenizer::IsResourceKeyword(tz.TokenType()))
        tz.GetToken();
    // Puts the resource keyword back so that Parse reads it next. At the end, the next read simply
    // returns TT_END again.
    tz.PutBack();
}

const ResourceScriptTokenizer& ResourceScriptParser::NextValue(ResourceScriptTokenizer& tz)
{
    // The first token is the "=" or "," and is not checked; the second is the value.
    tz.GetToken();
    tz.GetToken();
    return tz;
}

std::string ResourceScriptParser::ReadString(ResourceScriptTokenizer& tz)
{
    return NextValue(tz).TokenValue();
}

int ResourceScriptParser::ReadInt(ResourceScriptTokenizer& tz)
{
    return NextValue(tz).TokenAsInt();
}

float ResourceScriptParser::ReadFloat(ResourceScriptTokenizer& tz)
{
    return NextValue(tz).TokenAsFloat();
}

bool ResourceScriptParser::ReadBool(ResourceScriptTokenizer& tz)
{
    return NextValue(tz).TokenAsBool();
}

DWORD ResourceScriptParser::ReadHex(ResourceScriptTokenizer& tz)
{
    return NextValue(tz).TokenAsHex();
}

void ResourceScriptParser::ReadRect(ResourceScriptTokenizer& tz, float& x, float& y, float& w, float& h)
{
    // "= 0, 0, 32, 32" gives x 0, y 0, w 32, h 32. Each read steps over one separator.
    x = ReadFloat(tz);
    y = ReadFloat(tz);
    w = ReadFloat(tz);
    h = ReadFloat(tz);
}

void ResourceScriptParser::ReadBlendMode(ResourceScriptTokenizer& tz, int& blend)
{
    ReadFlags(tz, blend, s_blendFlags);
}

void ResourceScriptParser::ReadAnimationMode(ResourceScriptTokenizer& tz, int& mode)
{
    ReadFlags(tz, mode, s_modeFlags);
}
