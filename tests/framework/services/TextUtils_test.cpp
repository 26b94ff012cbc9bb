/*
 * Checks the text helpers against tables of inputs. It covers float parsing with a degree suffix,
 * parsing under a foreign global locale, hex colour reading and writing, and two ways of splitting
 * text. The locale test restores the global locale it changed, so later tests see the previous one
 * again.
 */
#include "framework/services/TextUtils.h"

#include <gtest/gtest.h>

#include <locale>

namespace
{

using Pieces = std::vector<std::string>;

TEST(TextUtils, StringToFloatReadsNumbersAndDegrees)
{
    const struct
    {
        const char* text;
        float expected;
    } cases[] = {
        {"12.5", 12.5f}, {" 7", 7.0f}, {"90d", 1.5707964f}, {"180d", 3.1415927f}, {"1d5", 1.0f},   {"3dd", 3.0f},
        {"d", 0.0f},     {"", 0.0f},   {"abc", 0.0f},       {"-2.25xyz", -2.25f}, {"1e2", 100.0f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(StringToFloat(c.text), c.expected) << '"' << c.text << '"';
}

// A facet with a decimal comma and dot-grouped thousands in threes; installed globally, it would
// make locale-aware parsing misread "12.5".
struct DecimalComma : std::numpunct<char>
{
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

TEST(TextUtils, NumberParsingIgnoresTheLocale)
{
    // A global locale with a decimal comma and grouped thousands must not change how numbers read.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new DecimalComma));
    const float value = StringToFloat("12.5");
    // 4278190335 in decimal equals 0xFF0000FF.
    const std::uint32_t colour = ColorFromString("4278190335");
    std::locale::global(previous);
    EXPECT_FLOAT_EQ(value, 12.5f);
    EXPECT_EQ(colour, 0xFF0000FFu);
}

TEST(TextUtils, HexStringToColorReadsEveryCharacterAsANibble)
{
    const struct
    {
        const char* text;
        std::uint32_t expected;
    } cases[] = {
        {"0xFF00FF00", 0xFF00FF00u},
        {"FF00FF00", 0xFF00FF00u},
        {"0xFFFFFFFF", 0xFFFFFFFFu},
        {"ffffffff", 0xFFFFFFFFu},
        {"0xFF", 0xFFFu},
        {"0x1", 0xF1u},
        {"", 0u},
        {"aBcD", 0xABCDu},
        {":?", 0xAFu},
        {"gZ", 0xFFu},
        {" -", 0xFFu},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HexStringToColor(c.text), c.expected) << '"' << c.text << '"';
    EXPECT_EQ(HexStringToColor(nullptr), 0u);
}

TEST(TextUtils, ColorToHexStringWritesEightUpperCaseDigits)
{
    // The output always has "0x" and exactly eight zero-padded upper-case digits.
    EXPECT_EQ(ColorToHexString(0), "0x00000000");
    EXPECT_EQ(ColorToHexString(0xFF00FF00u), "0xFF00FF00");
    EXPECT_EQ(ColorToHexString(255), "0x000000FF");
    EXPECT_EQ(ColorToHexString(0xABCDEFu), "0x00ABCDEF");
}

TEST(TextUtils, ColorFromStringTakesHexOrDecimal)
{
    const struct
    {
        const char* text;
        std::uint32_t expected;
    } cases[] = {
        {"0x80FFFFFF", 0x80FFFFFFu}, {"255", 255u}, {"4278190335", 0xFF0000FFu}, {"0XFF", 0u}, {"", 0u}, {"red", 0u},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ColorFromString(c.text), c.expected) << '"' << c.text << '"';
    EXPECT_EQ(ColorFromString(ColorToHexString(0x12345678u)), 0x12345678u);
}

TEST(TextUtils, ExplodeStringDropsEmptyPiecesButKeepsTheLast)
{
    const struct
    {
        const char* delimiters;
        const char* text;
        Pieces expected;
    } cases[] = {
        {",", "a,b", {"a", "b"}}, {",", ",a,,b", {"a", "b"}},     {",", "a,b,", {"a", "b", ""}},     {",", "", {""}},
        {"", "a,b", {"a,b"}},     {" ", "a  b ", {"a", "b", ""}}, {", ", "x, y,z", {"x", "y", "z"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExplodeString(c.delimiters, c.text), c.expected) << '"' << c.text << '"';
}

TEST(TextUtils, ExplodeStringWithSeparatorsKeepsSeparators)
{
    const Pieces blankAndLineFeed = {" ", "\n"};
    const struct
    {
        Pieces separators;
        const char* text;
        Pieces expected;
    } cases[] = {
        {blankAndLineFeed, "  one two\nthree ", {"one ", "two\n", "three"}},
        {{" "}, "a  b", {"a ", " ", "b"}},
        {{}, "some text", {}},
        {{" "}, "   ", {}},
        {{" ", ""}, "a b", {"a ", "b"}},
        {{"a", "ab"}, "xaby", {"xab", "y"}},
        {{"ab", "a"}, "xaby", {"xab", "y"}},
        {{"\n"}, "end\n", {"end"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExplodeStringWithSeparators(c.separators, c.text), c.expected) << '"' << c.text << '"';
}

} // namespace
