/*
 * Checks the ASCII-only text helpers: Trim, case changes, case-insensitive comparison and hex
 * digit values.
 */
#include "platform/TextHelpers.h"

#include <gtest/gtest.h>

namespace
{

TEST(TextHelpersTest, TrimDropsEveryKindOfWhiteSpaceAtBothEndsOnly)
{
    const struct
    {
        const char* text;
        const char* trimmed;
    } cases[] = {
        {"", ""}, {" \t\r\n\v\f", ""}, {"  a b  ", "a b"}, {"\tkey = value\r\n", "key = value"}, {"x", "x"},
        {"\xA0word\xA0", "\xA0word\xA0"}, // bytes of a code page are never spaces
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::Trim(c.text), c.trimmed) << '"' << c.text << '"';
}

TEST(TextHelpersTest, CaseChangesTouchAsciiLettersOnly)
{
    EXPECT_EQ(platform::LowerAscii('Q'), 'q');
    EXPECT_EQ(platform::UpperAscii('q'), 'Q');
    for (const char c : {'0', '@', '[', '`', '{', '\\', '\xC0', '\xE0'})
    {
        EXPECT_EQ(platform::LowerAscii(c), c);
        EXPECT_EQ(platform::UpperAscii(c), c);
    }
    EXPECT_TRUE(platform::EqualIgnoringCase("Data\\Font.FNT", "data\\font.fnt"));
    // Bytes above 0x7F are never case-folded, so two code-page letters that differ only in case
    // still compare unequal.
    EXPECT_FALSE(platform::EqualIgnoringCase("\xC0", "\xE0"));
}

TEST(TextHelpersTest, HexDigitsOfEitherCase)
{
    EXPECT_EQ(platform::HexDigit('0'), 0);
    EXPECT_EQ(platform::HexDigit('9'), 9);
    EXPECT_EQ(platform::HexDigit('a'), 10);
    EXPECT_EQ(platform::HexDigit('F'), 15);
    // The characters just outside each range give -1: '/' and ':' lie around the digits, '@' comes
    // before 'A', and 'g' and 'G' come after 'f' and 'F'.
    for (const char c : {'g', 'G', '/', ':', '@', ' ', '\0'})
        EXPECT_EQ(platform::HexDigit(c), -1) << static_cast<int>(c);
}

} // namespace
