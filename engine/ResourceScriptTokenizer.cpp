/*
 * Splits a zero-terminated script text into tokens by walking a pointer through it. GetToken skips
 * blanks and ";" comments, counts lines, and then chooses a reader by the first character: the
 * end, a number, a quoted string, a keyword, or else a bare word. Each reader advances the pointer
 * past the whole token, and SetToken records the token's code and its text, cut to MaxTokenLength.
 * PutBack can only return to the start of the most recent token. The TokenAs* methods convert the
 * recorded text, and ScriptError reports it with the current line.
 */
#include "engine/ResourceScriptTokenizer.h"

#include <charconv>
#include <climits>
#include <cstring>

OAK* ResourceScriptTokenizer::engine = nullptr;

namespace
{

// Keyword text and the token code it produces.
struct Keyword
{
    const char* text;
    int code;
};

// Searched in this order; a keyword matches when the text merely begins with it.
const Keyword s_keywords[] = {
    {"=", TT_EQUALS},
    {":", TT_BASED},
    {",", TT_SEPARATOR},
    {"{", TT_OPENBLOCK},
    {"}", TT_CLOSEBLOCK},
    {"true", TT_BOOL},
    {"false", TT_BOOL},
    {"Include", TT_RES_INCLUDE},
    {"Resource", TT_RES_RESOURCE},
    {"Texture", TT_RES_TEXTURE},
    {"Sound", TT_RES_SOUND},
    {"Music", TT_RES_MUSIC},
    {"Stream", TT_RES_STREAM},
    {"Target", TT_RES_TARGET},
    {"Sprite", TT_RES_SPRITE},
    {"Animation", TT_RES_ANIMATION},
    {"Font", TT_RES_FONT},
    {"Particle", TT_RES_PARTICLE},
    {"Distortion", TT_RES_DISTORTION},
    {"StringTable", TT_RES_STRINGTABLE},
    {"filename", TT_PAR_FILENAME},
    {"resgroup", TT_PAR_RESGROUP},
    {"mipmap", TT_PAR_MIPMAP},
    {"amplify", TT_PAR_AMPLIFY},
    {"size", TT_PAR_SIZE},
    {"zbuffer", TT_PAR_ZBUFFER},
    {"texture", TT_PAR_TEXTURE},
    {"rect", TT_PAR_RECT},
    {"hotspot", TT_PAR_HOTSPOT},
    {"blendmode", TT_PAR_BLENDMODE},
    {"color", TT_PAR_COLOR},
    {"zorder", TT_PAR_ZORDER},
    {"flip", TT_PAR_FLIP},
    {"scale", TT_PAR_SCALE},
    {"proportion", TT_PAR_PROPORTION},
    {"rotation", TT_PAR_ROTATION},
    {"frames", TT_PAR_FRAMES},
    {"fps", TT_PAR_FPS},
    {"mode", TT_PAR_MODE},
    {"tracking", TT_PAR_TRACKING},
    {"spacing", TT_PAR_SPACING},
    {"sprite", TT_PAR_SPRITE},
    {"mesh", TT_PAR_MESH},
    {"COLORMUL", TT_CON_COLORMUL},
    {"COLORADD", TT_CON_COLORADD},
    {"ALPHABLEND", TT_CON_ALPHABLEND},
    {"ALPHAADD", TT_CON_ALPHAADD},
    {"ZWRITE", TT_CON_ZWRITE},
    {"NOZWRITE", TT_CON_NOZWRITE},
    {"FORWARD", TT_CON_FORWARD},
    {"REVERSE", TT_CON_REVERSE},
    {"PINGPONG", TT_CON_PINGPONG},
    {"NOPINGPONG", TT_CON_NOPINGPONG},
    {"LOOP", TT_CON_LOOP},
    {"NOLOOP", TT_CON_NOLOOP},
    {"CIRCLE", TT_CON_CIRCLE},
    {"RECT", TT_CON_RECT},
    {"ALPHA", TT_CON_ALPHA},
};

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsHexLetter(char c)
{
    return (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// ";" and '"' do not end a bare word, so "abc;x" reads as one token.
bool EndsBareWord(char c)
{
    return c == '\0' || c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ',' || c == '=' || c == '{' ||
           c == '}' || c == ':';
}

} // namespace

ResourceScriptTokenizer::ResourceScriptTokenizer(const char* scriptName, const char* text)
    : tokentype(0), script(text), tokenStart(text), name(scriptName ? scriptName : ""), line(1)
{
    engine = oakCreate(OAK_VERSION);
}

ResourceScriptTokenizer::~ResourceScriptTokenizer()
{
    engine->Release();
}

int ResourceScriptTokenizer::GetToken()
{
    SkipBlanksAndComments();
    tokenStart = script;

    const char c = *script;
    if (c == '\0')
        return SetToken(TT_END, script, script);
    // Only a leading digit, "." or "-" starts a number; "+5" becomes a bare word.
    if (IsDigit(c) || c == '.' || c == '-')
        return ReadNumber();
    if (c == '"')
        return ReadQuotedString();
    const int keyword = ReadKeyword();
    return keyword ? keyword : ReadBareWord();
}

void ResourceScriptTokenizer::PutBack()
{
    script = tokenStart;
}

void ResourceScriptTokenizer::SkipBlanksAndComments()
{
    for (;;)
    {
        const char c = *script;
        if (c == ' ' || c == '\t' || c == '\r')
            ++script;
        else if (c == '\n')
        {
            ++line;
            ++script;
        }
        else if (c == ';')
        {
            // The line break is left for the next pass of the loop, which counts it.
            while (*script != '\0' && *script != '\n' && *script != '\r')
                ++script;
        }
        else
            return;
    }
}

int ResourceScriptTokenizer::SetToken(int type, const char* begin, const char* end)
{
    tokentype = type;
    const std::size_t length = static_cast<std::size_t>(end - begin);
    // Only the stored text is cut; the position has already moved past the whole token.
    tokenvalue.assign(begin, length < MaxTokenLength ? length : MaxTokenLength);
    return tokentype;
}

int ResourceScriptTokenizer::ReadNumber()
{
    const char* begin = script;
    while (IsDigit(*script) || *script == '.' || *script == '-')
        ++script;
    // Digits, dots and minus signs in any order form TT_NUMBER. If hex letters follow, the token
    // becomes TT_STRING: "12AB" is one string, and "1A2" reads as the string "1A" followed by the
    // number "2".
    if (!IsHexLetter(*script))
        return SetToken(TT_NUMBER, begin, script);
    while (IsHexLetter(*script))
        ++script;
    return SetToken(TT_STRING, begin, script);
}

int ResourceScriptTokenizer::ReadQuotedString()
{
    // The quotes are excluded from the value, and there are no escape sequences.
    const char* begin = ++script;
    while (*script != '\0' && *script != '"' && *script != '\n' && *script != '\r')
        ++script;
    const char* end = script;
    // The closing quote, or the line break that ends an unclosed string, is consumed (a line not counted).
    if (*script != '\0')
        ++script;
    return SetToken(TT_STRING, begin, end);
}

int ResourceScriptTokenizer::ReadKeyword()
{
    for (const Keyword& keyword : s_keywords)
    {
        const std::size_t length = std::strlen(keyword.text);
        if (std::strncmp(script, keyword.text, length) == 0)
        {
            const char* begin = script;
            script += length;
            return SetToken(keyword.code, begin, script);
        }
    }
    // 0 means no keyword matched, because every token code is at least 1.
    return 0;
}

int ResourceScriptTokenizer::ReadBareWord()
{
    const char* begin = script;
    while (!EndsBareWord(*script))
        ++script;
    return SetToken(TT_STRING, begin, script);
}

int ResourceScriptTokenizer::TokenAsInt() const
{
    const char* p = tokenvalue.c_str();
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    long long value = 0;
    for (; IsDigit(*p); ++p)
    {
        value = value * 10 + (*p - '0');
        // The magnitude is held at INT_MAX + 1 so that "-2147483648" gives INT_MIN. Larger
        // positive values give INT_MAX, and "12abc" gives 12.
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    value = negative ? -value : value;
    return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

float ResourceScriptTokenizer::TokenAsFloat() const
{
    const char* begin = tokenvalue.c_str();
    const char* end = begin + tokenvalue.size();
    // std::from_chars rejects a leading "+", so it is skipped here. from_chars reads the longest
    // valid prefix, so "1.5x" gives 1.5, while no number at all, or a value out of range such as
    // "1e999", gives 0.
    if (begin != end && *begin == '+')
        ++begin;
    double value = 0.0;
    if (std::from_chars(begin, end, value).ec != std::errc())
        return 0.0f;
    return static_cast<float>(value);
}

bool ResourceScriptTokenizer::TokenAsBool() const
{
    return !tokenvalue.empty() && (tokenvalue[0] == 't' || tokenvalue[0] == 'T');
}

DWORD ResourceScriptTokenizer::TokenAsHex() const
{
    DWORD value = 0;
    for (char ch : tokenvalue)
    {
        // Lower-case letters are first shifted down to upper case, then the gap between '9' and
        // 'A' is removed. For example, 'a' is 97 − 39 − 48 = 10, 'A' is 65 − 7 − 48 = 10, and 'z'
        // works out to 28 and is capped at 15.
        int digit = static_cast<unsigned char>(ch);
        if (digit >= 'a')
            digit -= 0x27;
        if (digit >= 'A')
            digit -= 7;
        digit -= '0';
        if (digit > 15)
            digit = 15;
        if (digit < 0)
            digit = 0;
        // Each character adds four bits, so "1A" gives 0x1A. Digits beyond the width of a DWORD
        // shift out at the top.
        value = (value << 4) + static_cast<DWORD>(digit);
    }
    return value;
}

void ResourceScriptTokenizer::ScriptError(const char* prefix, const char* suffix) const
{
    // line is the count of line breaks consumed so far, plus 1.
    const char* token = tokenvalue.empty() ? "<EOF>" : tokenvalue.c_str();
    engine->System_Log("%s, line %d: %s'%s'%s", name.c_str(), line, prefix, token, suffix);
}
