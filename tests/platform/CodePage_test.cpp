/*
 * Checks converting between the active single-byte code page and UTF-8. Each test first sets the
 * code page it needs, and TearDown sets it back to Windows1252 so no later test depends on what an
 * earlier one chose.
 */
#include "platform/CodePage.h"

#include <gtest/gtest.h>

using platform::CodePage;

class CodePageTest : public ::testing::Test
{
protected:
    void TearDown() override { platform::SetActiveCodePage(CodePage::Windows1252); }
};

TEST_F(CodePageTest, Windows1252RoundTrips)
{
    platform::SetActiveCodePage(CodePage::Windows1252);
    EXPECT_EQ(platform::CodePageToUtf8("caf\xE9 \x80"), "caf\xC3\xA9 \xE2\x82\xAC");
    EXPECT_EQ(platform::Utf8ToCodePage("caf\xC3\xA9 \xE2\x82\xAC"), "caf\xE9 \x80");
    std::string every;
    // Every byte value from 1 to 255 is included, byte 0 left out, so the round trip must map each
    // byte to a UTF-8 sequence that converts back to that same byte.
    for (int byte = 1; byte < 256; ++byte)
        every += static_cast<char>(byte);
    EXPECT_EQ(platform::Utf8ToCodePage(platform::CodePageToUtf8(every)), every);
}

TEST_F(CodePageTest, Windows1251RoundTrips)
{
    platform::SetActiveCodePage(CodePage::Windows1251);
    // "Привет" and "Ёё"
    const std::string utf8 = "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xD0\x81\xD1\x91";
    const std::string cp1251 = "\xCF\xF0\xE8\xE2\xE5\xF2 \xA8\xB8";
    EXPECT_EQ(platform::Utf8ToCodePage(utf8), cp1251);
    EXPECT_EQ(platform::CodePageToUtf8(cp1251), utf8);
    std::string every;
    for (int byte = 1; byte < 256; ++byte)
        every += static_cast<char>(byte);
    EXPECT_EQ(platform::Utf8ToCodePage(platform::CodePageToUtf8(every)), every);
}

TEST_F(CodePageTest, UnknownAndMalformedTextBecomesQuestionMarks)
{
    platform::SetActiveCodePage(CodePage::Windows1252);
    // Each character that cannot be converted, and each invalid or cut-off sequence, becomes one
    // "?"; the text around it is kept, as "a" is.
    EXPECT_EQ(platform::Utf8ToCodePage("\xD0\x9F"), "?");         // Cyrillic is not in 1252
    EXPECT_EQ(platform::Utf8ToCodePage("\xF0\x9F\x98\x80"), "?"); // nor are emoji
    EXPECT_EQ(platform::Utf8ToCodePage("a\xC3"), "a?");           // cut sequence
    EXPECT_EQ(platform::Utf8ToCodePage("\xC0\xAF"), "?");         // overlong "/"
}
