#pragma once

#include "engine/OAK.h"

#include <string>

//! Token codes of resource scripts.
enum ResourceScriptToken
{
    TT_END = 1,
    TT_NUMBER = 2,
    TT_STRING = 3, //!< quoted string, bare word, or a number followed by hexadecimal letters
    TT_BOOL = 4,
    TT_EQUALS = 5,
    TT_BASED = 6,
    TT_SEPARATOR = 7,
    TT_OPENBLOCK = 8,
    TT_CLOSEBLOCK = 9,

    TT_RES_INCLUDE = 11, //!< first resource keyword
    TT_RES_RESOURCE = 12,
    TT_RES_TEXTURE = 13,
    TT_RES_SOUND = 14,
    TT_RES_MUSIC = 15,
    TT_RES_STREAM = 16,
    TT_RES_TARGET = 17,
    TT_RES_SPRITE = 18,
    TT_RES_ANIMATION = 19,
    TT_RES_FONT = 20,
    TT_RES_PARTICLE = 21,
    TT_RES_DISTORTION = 22,
    TT_RES_STRINGTABLE = 23, //!< last resource keyword

    TT_PAR_FILENAME = 26, //!< first parameter keyword
    TT_PAR_RESGROUP = 27,
    TT_PAR_MIPMAP = 28,
    TT_PAR_AMPLIFY = 29,
    TT_PAR_SIZE = 30,
    TT_PAR_ZBUFFER = 31,
    TT_PAR_TEXTURE = 32,
    TT_PAR_RECT = 33,
    TT_PAR_HOTSPOT = 34,
    TT_PAR_BLENDMODE = 35,
    TT_PAR_COLOR = 36,
    TT_PAR_ZORDER = 37,
    TT_PAR_FLIP = 38,
    TT_PAR_SCALE = 39,
    TT_PAR_PROPORTION = 40,
    TT_PAR_ROTATION = 41,
    TT_PAR_FRAMES = 42,
    TT_PAR_FPS = 43,
    TT_PAR_MODE = 44,
    TT_PAR_TRACKING = 45,
    TT_PAR_SPACING = 46,
    TT_PAR_SPRITE = 47,
    TT_PAR_MESH = 48, //!< last parameter keyword

    TT_CON_COLORMUL = 51,
    TT_CON_COLORADD = 52,
    TT_CON_ALPHABLEND = 53,
    TT_CON_ALPHAADD = 54,
    TT_CON_ZWRITE = 55,
    TT_CON_NOZWRITE = 56,
    TT_CON_FORWARD = 57,
    TT_CON_REVERSE = 58,
    TT_CON_PINGPONG = 59,
    TT_CON_NOPINGPONG = 60,
    TT_CON_LOOP = 61,
    TT_CON_NOLOOP = 62,
    TT_CON_CIRCLE = 63,
    TT_CON_RECT = 64,
    TT_CON_ALPHA = 65,
};

//! Splits the text of one resource script into tokens; messages go to the engine log.
class ResourceScriptTokenizer
{
public:
    static constexpr std::size_t MaxTokenLength = 127; //!< longer tokens are read whole and cut to this

    //! text must stay alive and unchanged while the tokenizer reads it.
    ResourceScriptTokenizer(const char* name, const char* text);
    ~ResourceScriptTokenizer();
    ResourceScriptTokenizer(const ResourceScriptTokenizer&) = delete;
    ResourceScriptTokenizer& operator=(const ResourceScriptTokenizer&) = delete;

    //! Reads the next token and returns its code.
    int GetToken();
    //! Moves back to the start of the last token, so that it is read again.
    void PutBack();

    int TokenType() const { return tokentype; }
    const std::string& TokenValue() const { return tokenvalue; }
    int Line() const { return line; }

    int TokenAsInt() const;     //!< the leading decimal integer, 0 when there is none
    float TokenAsFloat() const; //!< the leading decimal number, 0 when there is none
    bool TokenAsBool() const;   //!< true when the text begins with 't' or 'T'
    DWORD TokenAsHex() const;   //!< hexadecimal digits; letters past 'F' count as 15

    //! Logs "<script>, line <n>: <prefix>'<token>'<suffix>"; an empty token shows as "<EOF>".
    void ScriptError(const char* prefix, const char* suffix) const;

    static bool IsResourceKeyword(int code) { return code >= TT_RES_INCLUDE && code <= TT_RES_STRINGTABLE; }
    static bool IsParameterKeyword(int code) { return code >= TT_PAR_FILENAME && code <= TT_PAR_MESH; }

private:
    void SkipBlanksAndComments();
    int SetToken(int type, const char* begin, const char* end);
    int ReadNumber();
    int ReadQuotedString();
    int ReadKeyword();
    int ReadBareWord();

    int tokentype;
    std::string tokenvalue;
    const char* script;     //!< current position, not owned
    const char* tokenStart; //!< where the last token began, for PutBack
    std::string name;
    int line;

    static OAK* engine;
};
