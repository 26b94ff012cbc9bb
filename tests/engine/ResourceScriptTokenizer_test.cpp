/*
 * Drives ResourceScriptTokenizer directly. Tokenize feeds a string through GetToken until TT_END
 * and records each token's type and value, so cases compare whole token lists. Other tests read
 * one token's value conversions, rewind with PutBack, and check the script name, line and token
 * that ScriptError writes to the log.
 */
#include "engine/ResourceScriptTokenizer.h"

#include "tests/engine/EngineTestFixture.h"

#include <utility>
#include <vector>

namespace
{

using engine_test::EngineTest;
using Tokens = std::vector<std::pair<int, std::string>>;

Tokens Tokenize(const std::string& text)
{
    // The tokenizer gets text.c_str(), so text must outlive it, as it does within this function;
    // "test.res" is the name its errors would carry.
    ResourceScriptTokenizer tz("test.res", text.c_str());
    Tokens tokens;
    // The TT_END token itself is not recorded.
    while (tz.GetToken() != TT_END)
        tokens.emplace_back(tz.TokenType(), tz.TokenValue());
    return tokens;
}

class TokenizerTest : public EngineTest
{
};

// In 8A8A the number 8 continues over A and stops at the next digit, giving 8A twice, and 80FF00FF
// likewise breaks into 80FF and 00FF. 804020FF stays whole because its letters come last, and the
// minus inside 1-2.3 stays in the number. Keywords split off the front of longer words, so
// spriteBack gives sprite and Back. An empty quoted string is a token with an empty value, and ';'
// starts a comment only where a new token would begin, so f;comment is one string.
TEST_F(TokenizerTest, SplitsTextIntoTokens)
{
    const struct
    {
        const char* text;
        Tokens tokens;
    } cases[] = {
        {"", {}},
        {"  ; only a comment", {}},
        {"Texture tex { filename = data/menu.png }",
         {{TT_RES_TEXTURE, "Texture"},
          {TT_STRING, "tex"},
          {TT_OPENBLOCK, "{"},
          {TT_PAR_FILENAME, "filename"},
          {TT_EQUALS, "="},
          {TT_STRING, "data/menu.png"},
          {TT_CLOSEBLOCK, "}"}}},
        // A number followed by hexadecimal letters goes on over letters only.
        {"804020FF 8A8A 12.5 -3 .5 1-2.3",
         {{TT_STRING, "804020FF"},
          {TT_STRING, "8A"},
          {TT_STRING, "8A"},
          {TT_NUMBER, "12.5"},
          {TT_NUMBER, "-3"},
          {TT_NUMBER, ".5"},
          {TT_NUMBER, "1-2.3"}}},
        {"80FF00FF", {{TT_STRING, "80FF"}, {TT_STRING, "00FF"}}},
        // An unclosed string ends at the line break.
        {"\"a b\" \"unclosed\nnext \"\"",
         {{TT_STRING, "a b"}, {TT_STRING, "unclosed"}, {TT_STRING, "next"}, {TT_STRING, ""}}},
        // Keywords match as prefixes and are case-sensitive.
        {"spriteBack Fontname true True false",
         {{TT_PAR_SPRITE, "sprite"},
          {TT_STRING, "Back"},
          {TT_RES_FONT, "Font"},
          {TT_STRING, "name"},
          {TT_BOOL, "true"},
          {TT_STRING, "True"},
          {TT_BOOL, "false"}}},
        {"a,b=c{d}e:f;comment\ng",
         {{TT_STRING, "a"},
          {TT_SEPARATOR, ","},
          {TT_STRING, "b"},
          {TT_EQUALS, "="},
          {TT_STRING, "c"},
          {TT_OPENBLOCK, "{"},
          {TT_STRING, "d"},
          {TT_CLOSEBLOCK, "}"},
          {TT_STRING, "e"},
          {TT_BASED, ":"},
          {TT_STRING, "f;comment"},
          {TT_STRING, "g"}}},
        {"x ; comment\r\ny", {{TT_STRING, "x"}, {TT_STRING, "y"}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Tokenize(c.text), c.tokens) << c.text;
}

TEST_F(TokenizerTest, KnowsEveryKeyword)
{
    // Each keyword sits on its own line, and the list must come back token for token with the
    // matching types.
    const Tokens keywords = {
        {TT_RES_INCLUDE, "Include"},
        {TT_RES_RESOURCE, "Resource"},
        {TT_RES_TEXTURE, "Texture"},
        {TT_RES_SOUND, "Sound"},
        {TT_RES_MUSIC, "Music"},
        {TT_RES_STREAM, "Stream"},
        {TT_RES_TARGET, "Target"},
        {TT_RES_SPRITE, "Sprite"},
        {TT_RES_ANIMATION, "Animation"},
        {TT_RES_FONT, "Font"},
        {TT_RES_PARTICLE, "Particle"},
        {TT_RES_DISTORTION, "Distortion"},
        {TT_RES_STRINGTABLE, "StringTable"},
        {TT_PAR_FILENAME, "filename"},
        {TT_PAR_RESGROUP, "resgroup"},
        {TT_PAR_MIPMAP, "mipmap"},
        {TT_PAR_AMPLIFY, "amplify"},
        {TT_PAR_SIZE, "size"},
        {TT_PAR_ZBUFFER, "zbuffer"},
        {TT_PAR_TEXTURE, "texture"},
        {TT_PAR_RECT, "rect"},
        {TT_PAR_HOTSPOT, "hotspot"},
        {TT_PAR_BLENDMODE, "blendmode"},
        {TT_PAR_COLOR, "color"},
        {TT_PAR_ZORDER, "zorder"},
        {TT_PAR_FLIP, "flip"},
        {TT_PAR_SCALE, "scale"},
        {TT_PAR_PROPORTION, "proportion"},
        {TT_PAR_ROTATION, "rotation"},
        {TT_PAR_FRAMES, "frames"},
        {TT_PAR_FPS, "fps"},
        {TT_PAR_MODE, "mode"},
        {TT_PAR_TRACKING, "tracking"},
        {TT_PAR_SPACING, "spacing"},
        {TT_PAR_SPRITE, "sprite"},
        {TT_PAR_MESH, "mesh"},
        {TT_CON_COLORMUL, "COLORMUL"},
        {TT_CON_COLORADD, "COLORADD"},
        {TT_CON_ALPHABLEND, "ALPHABLEND"},
        {TT_CON_ALPHAADD, "ALPHAADD"},
        {TT_CON_ZWRITE, "ZWRITE"},
        {TT_CON_NOZWRITE, "NOZWRITE"},
        {TT_CON_FORWARD, "FORWARD"},
        {TT_CON_REVERSE, "REVERSE"},
        {TT_CON_PINGPONG, "PINGPONG"},
        {TT_CON_NOPINGPONG, "NOPINGPONG"},
        {TT_CON_LOOP, "LOOP"},
        {TT_CON_NOLOOP, "NOLOOP"},
        {TT_CON_CIRCLE, "CIRCLE"},
        {TT_CON_RECT, "RECT"},
        {TT_CON_ALPHA, "ALPHA"},
    };
    std::string text;
    for (const auto& keyword : keywords)
        text += keyword.second + "\n";
    EXPECT_EQ(Tokenize(text), keywords);
}

// For 3.75 the hex reading takes 3, '.' as 0, 7 and 5, giving 0x3075; for true, the letters t, r
// and u count as F and e as E, giving 0xFFFE. The integer stops at the first non-digit (804020FF
// gives 804020, 3.75 gives 3) and clamps 99999999999 to 2147483647, while hex keeps only the last
// eight digits of that number. Bool holds for true, True and t, but not for 1.
TEST_F(TokenizerTest, ReadsValuesOfTheCurrentToken)
{
    const struct
    {
        const char* text;
        int asInt;
        float asFloat;
        bool asBool;
        DWORD asHex;
    } cases[] = {
        {"42", 42, 42.0f, false, 0x42},
        {"-7", -7, -7.0f, false, 0x7},
        {"3.75", 3, 3.75f, false, 0x3075}, // characters below '0' count as 0
        {"1.5.3", 1, 1.5f, false, 0x10503},
        {"-.5", 0, -0.5f, false, 0x5},
        {"FFFFFFFF", 0, 0.0f, false, 0xFFFFFFFF},
        {"804020FF", 804020, 804020.0f, false, 0x804020FF},
        {"true", 0, 0.0f, true, 0xFFFE}, // letters past 'F' count as 15
        {"True", 0, 0.0f, true, 0xFFFE},
        {"t", 0, 0.0f, true, 0xF},
        {"false", 0, 0.0f, false, 0xFAEFE},
        {"1", 1, 1.0f, false, 0x1},
        {"\"\"", 0, 0.0f, false, 0},
        {"99999999999", 2147483647, 99999999999.0f, false, 0x99999999},
    };
    for (const auto& c : cases)
    {
        ResourceScriptTokenizer tz("test.res", c.text);
        // Only the first token is read; every conversion below works on that same token.
        tz.GetToken();
        EXPECT_EQ(tz.TokenAsInt(), c.asInt) << c.text;
        EXPECT_FLOAT_EQ(tz.TokenAsFloat(), c.asFloat) << c.text;
        EXPECT_EQ(tz.TokenAsBool(), c.asBool) << c.text;
        EXPECT_EQ(tz.TokenAsHex(), c.asHex) << c.text;
    }
}

// A 200-character word is cut to MaxTokenLength, and PutBack gives back the cut token rather than
// more of the word. The rest of the word is skipped, so next follows directly.
TEST_F(TokenizerTest, PutBackRereadsTheWholeToken)
{
    const std::string longName(200, 'x');
    const std::string text = "\"quoted\" " + longName + " next";
    ResourceScriptTokenizer tz("test.res", text.c_str());

    ASSERT_EQ(tz.GetToken(), TT_STRING);
    tz.PutBack();
    ASSERT_EQ(tz.GetToken(), TT_STRING);
    EXPECT_EQ(tz.TokenValue(), "quoted");

    ASSERT_EQ(tz.GetToken(), TT_STRING);
    EXPECT_EQ(tz.TokenValue(), longName.substr(0, ResourceScriptTokenizer::MaxTokenLength));
    tz.PutBack();
    ASSERT_EQ(tz.GetToken(), TT_STRING);
    EXPECT_EQ(tz.TokenValue().size(), ResourceScriptTokenizer::MaxTokenLength);
    ASSERT_EQ(tz.GetToken(), TT_STRING);
    EXPECT_EQ(tz.TokenValue(), "next");
    EXPECT_EQ(tz.GetToken(), TT_END);
}

TEST_F(TokenizerTest, ErrorsNameTheScriptLineAndToken)
{
    // Only '\n' counts lines; a script with '\r' line ends alone stays on line 1.
    ResourceScriptTokenizer unix("main.res", "a\n\nb");
    unix.GetToken();
    unix.GetToken();
    unix.ScriptError("Unsupported resource parameter ", ".");
    ResourceScriptTokenizer mac("old.res", "a\r\rb");
    mac.GetToken();
    mac.GetToken();
    mac.GetToken();
    mac.ScriptError("'}' missed, ", " encountered.");

    EXPECT_EQ(engine_test::ReadFile(logPath), "main.res, line 3: Unsupported resource parameter 'b'.\n"
                                              "old.res, line 1: '}' missed, '<EOF>' encountered.\n");
}

} // namespace
