/*
 * Checks the bitmap font in two groups. The first parses "[OAKFONT]" descriptions from memory and
 * reads string widths and the log. The second draws fixture fonts and measures spans of lit pixels
 * for alignment, wrapping in PrintfBox and the embedded system font. The width rules these tests
 * expect are these. A letter's width is its pre space plus its width plus its post space. Tracking
 * adds to each letter before scale and proportion multiply the total. A letter the font lacks
 * takes the width of '?', or none if '?' is missing too.
 */
#include "engine/oakFont.h"

#include "tests/engine/EngineTestFixture.h"

#include <cstring>
#include <string>

namespace
{
using engine_test::EngineTest;
using engine_test::ReadFile;
using engine_test::WriteFile;

// Letters: 'A' 10 wide (pre 1, post 2), 'B' 20 wide, '?' 6 wide, all 16 high except 'B' at 24.
const char kDescription[] = "[OAKFONT]\r\n"
                            "\r\n"
                            "Char=\"A\",0,0,10,16,1,2\n"
                            "Char=42,10,0,20,24,0,0\n"
                            "Char=3F,30,0,6,16,0,0\n"
                            "Char=100,0,0,99,99,0,0\n"
                            "Char=43,0,0,5\n"
                            "Char 44,0,0,5,5,0,0\n"
                            "Comment line\n";

class oakFontTest : public EngineTest
{
protected:
    // Reads the whole log on every call, so earlier messages still count unless the log is emptied
    // first.
    bool Logged(const std::string& text) const { return ReadFile(logPath).find(text) != std::string::npos; }
};

TEST_F(oakFontTest, ReadsLettersFromTheDescription)
{
    // The size passed leaves out the array's terminating zero.
    oakFont font("memory.fnt", 0, false, kDescription, sizeof kDescription - 1);
    // The height is that of the tallest letter, 'B' at 24.
    EXPECT_FLOAT_EQ(font.GetHeight(), 24.0f);
    // 'A' is pre 1 + width 10 + post 2 = 13.
    EXPECT_FLOAT_EQ(font.GetStringWidth("A"), 13.0f);
    EXPECT_FLOAT_EQ(font.GetStringWidth("B"), 20.0f);
    // 'C' gave too few numbers, 'D' had no '=' and code 0x100 is out of range: all fall back to '?'.
    EXPECT_FLOAT_EQ(font.GetStringWidth("CD\r"), 18.0f);
    // None of the malformed Char lines counts as a format error.
    EXPECT_FALSE(Logged("incorrect format"));
}

TEST_F(oakFontTest, QuotedAndHexadecimalCodesNameTheSameLetter)
{
    // Hexadecimal 41 names the same letter as the quoted A, and the later line's width replaces
    // the earlier one. A quote character can itself be written in quotes.
    const char text[] = "[OAKFONT]\nChar=\"A\",0,0,10,16,0,0\nChar=41,0,0,30,16,0,0\nChar=\"\"\",0,0,7,16,0,0\n";
    oakFont font("memory.fnt", 0, false, text, sizeof text - 1);
    EXPECT_FLOAT_EQ(font.GetStringWidth("A"), 30.0f);
    EXPECT_FLOAT_EQ(font.GetStringWidth("\""), 7.0f);
}

TEST_F(oakFontTest, StringWidthMeasuresFirstOrWidestLine)
{
    oakFont font("memory.fnt", 0, false, kDescription, sizeof kDescription - 1);
    // With false, only the first line is measured: 13 + 20 = 33. With true, the widest line is
    // measured: three 'B's at 60.
    EXPECT_FLOAT_EQ(font.GetStringWidth("", true), 0.0f);
    EXPECT_FLOAT_EQ(font.GetStringWidth("AB\nBBB", false), 33.0f);
    EXPECT_FLOAT_EQ(font.GetStringWidth("AB\nBBB", true), 60.0f);
    EXPECT_FLOAT_EQ(font.GetStringWidth("BBB\n\r\nA", true), 60.0f);
}

TEST_F(oakFontTest, StringWidthAppliesScaleProportionAndTrackingOnce)
{
    oakFont font("memory.fnt", 0, false, kDescription, sizeof kDescription - 1);
    // Scale 2 times proportion 0.5 leaves 33. Later, with tracking 1, each letter gains 1 before
    // scale 3 multiplies: 3 x (14 + 21).
    font.SetScale(2.0f);
    font.SetProportion(0.5f);
    EXPECT_FLOAT_EQ(font.GetStringWidth("AB"), 33.0f);
    font.SetScale(3.0f);
    font.SetProportion(1.0f);
    font.SetTracking(1.0f);
    EXPECT_FLOAT_EQ(font.GetStringWidth("AB"), 3.0f * (14.0f + 21.0f));
}

TEST_F(oakFontTest, MissingQuestionMarkSkipsUnknownLetters)
{
    const char text[] = "[OAKFONT]\nChar=\"A\",0,0,10,16,0,0\n";
    oakFont font("memory.fnt", 0, false, text, sizeof text - 1);
    // With no '?' in the font, the unknown 'x' and 'y' add nothing: 10 + 10.
    EXPECT_FLOAT_EQ(font.GetStringWidth("AxyA"), 20.0f);
}

TEST_F(oakFontTest, WrongFirstLineLeavesAFontWithoutLetters)
{
    // The header must be exactly the first line; missing brackets and a leading space both fail.
    for (const char* text : {"OAKFONT\nChar=\"A\",0,0,10,16,0,0\n", " [OAKFONT]\nChar=\"A\",0,0,10,16,0,0\n"})
    {
        // Empties the log so Logged sees only this case's message.
        WriteFile(logPath, "");
        oakFont font("broken.fnt", 0, false, text, static_cast<int>(std::strlen(text)));
        EXPECT_TRUE(Logged("Font broken.fnt has incorrect format.")) << text;
        EXPECT_FLOAT_EQ(font.GetStringWidth("A"), 0.0f);
        EXPECT_FLOAT_EQ(font.GetHeight(), 0.0f);
        // Drawing with a font that has no letters must not fail.
        font.Render(0.0f, 0.0f, 0, "A");
        font.PrintfBox(0.0f, 0.0f, 10.0f, 10.0f, 0, "%s", "A B");
    }
}

TEST_F(oakFontTest, FontFilesLoadThroughTheResourceLoader)
{
    const std::string path = Path("fonts/test.fnt");
    WriteFile(path, kDescription);
    // Loads by path. The absent file yields an empty font without a format message.
    oakFont font(path.c_str());
    EXPECT_FLOAT_EQ(font.GetStringWidth("AB"), 33.0f);

    oakFont missing(Path("fonts/absent.fnt").c_str());
    EXPECT_FLOAT_EQ(missing.GetStringWidth("AB"), 0.0f);
    EXPECT_FALSE(Logged("incorrect format"));
}
} // namespace

#include "engine/oakSystemFont.h"
#include "tests/engine/oakPixelTest.h"

namespace
{
using pixel_test::Fixture;

const DWORD kLit = 0xFFFFFFFF;

// fixtures/blocks.fnt: solid 16-pixel-high blocks, 'A' 8 wide, 'B' 16 wide, ' ' 4 wide (empty), '?' 8 wide.
class oakFontPixelTest : public pixel_test::oakPixelTest
{
protected:
    //! The lit columns of row y, as [first, last] or (-1, -1) when none is lit.
    std::pair<int, int> LitSpan(int y, int x0 = 0, int x1 = kWidth) const
    {
        // Indices are offsets from x0, so x0 is added back to give screen columns.
        const std::vector<DWORD> row = Pixels(x0, y, x1 - x0, 1);
        int first = -1;
        int last = -1;
        for (int i = 0; i < x1 - x0; ++i)
        {
            if (row[static_cast<std::size_t>(i)] == kBackground)
                continue;
            if (first < 0)
                first = x0 + i;
            last = x0 + i;
        }
        return {first, last};
    }
    //! Lit rows in column x, as [first, last].
    std::pair<int, int> LitColumn(int x) const
    {
        const std::vector<DWORD> column = Pixels(x, 0, 1, kHeight);
        int first = -1;
        int last = -1;
        for (int i = 0; i < kHeight; ++i)
        {
            if (column[static_cast<std::size_t>(i)] == kBackground)
                continue;
            if (first < 0)
                first = i;
            last = i;
        }
        return {first, last};
    }
};

using Span = std::pair<int, int>;

TEST_F(oakFontPixelTest, AlignsLinesLeftRightAndCentre)
{
    oakFont font(Fixture("blocks.fnt").c_str());
    EXPECT_FLOAT_EQ(font.GetHeight(), 16.0f);
    // 'A' 8 + 'B' 16 = 24 wide from x = 10 gives columns 10 to 33; the letters are 16 high, rows
    // 10 to 25.
    Frame([&] { font.Render(10, 10, OAKTEXT_LEFT, "AB"); });
    EXPECT_EQ(LitSpan(12), Span(10, 33));
    EXPECT_EQ(Pixel(12, 12), kLit);
    EXPECT_EQ(LitColumn(12), Span(10, 25));

    // Right alignment ends each line at x = 99. The second line starts 16 rows lower, so row 30
    // crosses it, where 'AB' spans 76 to 99.
    Frame([&] { font.Render(100, 10, OAKTEXT_RIGHT, "A\nAB"); });
    EXPECT_EQ(LitSpan(12), Span(92, 99));
    EXPECT_EQ(LitSpan(30), Span(76, 99));

    // Centred on 100, 'AB' spans 88 to 111 and 'A' spans 96 to 103.
    Frame([&] { font.Render(100, 10, OAKTEXT_CENTER, "AB\nA"); });
    EXPECT_EQ(LitSpan(12), Span(88, 111));
    EXPECT_EQ(LitSpan(30), Span(96, 103));
}

TEST_F(oakFontPixelTest, ScaleProportionTrackingAndSpacing)
{
    oakFont font(Fixture("blocks.fnt").c_str());
    font.SetScale(2.0f);
    font.SetProportion(0.5f);
    // Scale 2 with proportion 0.5 keeps 'A' 8 wide, right-aligned to end at 9.
    Frame([&] { font.Render(10, 10, OAKTEXT_RIGHT, "A\nA"); });
    EXPECT_EQ(LitSpan(12), Span(2, 9));
    // Line advance 2 x 16 x spacing 1: the second line starts at y = 42 and the letters are 32 high.
    EXPECT_EQ(LitColumn(5), Span(10, 73));

    font.SetScale(1.0f);
    font.SetProportion(1.0f);
    font.SetTracking(2.0f);
    font.SetSpacing(2.0f);
    // Tracking 2 leaves a gap at columns 18 and 19 between the two letters. Spacing 2 starts the
    // second line at y = 10 + 2 x 16 = 42.
    Frame([&] { font.Render(10, 10, OAKTEXT_LEFT, "AA\nA"); });
    EXPECT_EQ(LitSpan(12), Span(10, 27));
    EXPECT_EQ(Pixel(18, 12), kBackground);
    EXPECT_EQ(LitSpan(45), Span(10, 17));
}

TEST_F(oakFontPixelTest, UnknownLettersDrawTheQuestionMark)
{
    oakFont font(Fixture("blocks.fnt").c_str());
    font.SetColor(0xFF00FF00);
    // '7' is unknown, so the 8-wide '?' follows 'A' (10 to 25) and is drawn in the set colour.
    Frame([&] { font.Printf(10, 10, OAKTEXT_LEFT, "%s%d", "A", 7); });
    EXPECT_EQ(LitSpan(12), Span(10, 25));
    EXPECT_EQ(Pixel(20, 12), 0xFF00FF00u);
}

TEST_F(oakFontPixelTest, PrintfBoxWrapsWordsAndPlacesTheBlock)
{
    oakFont font(Fixture("blocks.fnt").c_str());
    // "A A" is 20 wide, "A A A" 32: the third word wraps in a box 30 wide.
    Frame([&] { font.PrintfBox(10, 10, 30, 100, OAKTEXT_LEFT | OAKTEXT_TOP, "%s", "A A A"); });
    // The first line runs from 10 to 29; the wrapped 'A' sits on the next line, rows 26 to 41.
    EXPECT_EQ(LitSpan(12), Span(10, 29));
    EXPECT_EQ(LitSpan(28), Span(10, 17));
    EXPECT_EQ(LitColumn(12), Span(10, 41));

    // Two lines make a block 32 high (spacing x height x (lines + 1)).
    Frame([&] { font.PrintfBox(10, 10, 30, 100, OAKTEXT_RIGHT | OAKTEXT_BOTTOM, "A A A"); });
    // The block ends at the box bottom, 110, so it starts at 78. Right-aligned at 40, the second
    // line's 'A' spans 32 to 39.
    EXPECT_EQ(LitColumn(38), Span(78, 109));
    EXPECT_EQ(LitSpan(95), Span(32, 39));

    // The box centre is (25, 60). The 32-high block spans rows 44 to 75 and the 20-wide first line
    // columns 15 to 34; column 31 meets only the first line's second 'A'.
    Frame([&] { font.PrintfBox(10, 10, 30, 100, OAKTEXT_CENTER | OAKTEXT_MIDDLE, "A A A"); });
    EXPECT_EQ(LitColumn(31), Span(44, 59));
    EXPECT_EQ(LitSpan(46), Span(15, 34));
}

TEST_F(oakFontPixelTest, PrintfBoxKeepsAWordWiderThanTheBoxWhole)
{
    oakFont font(Fixture("blocks.fnt").c_str());
    // 'AB', at 24, is wider than the 10-pixel box but stays whole on its line. The next word and
    // the text after the break each get their own line: three lines from 10 to 57.
    Frame([&] { font.PrintfBox(10, 10, 10, 100, OAKTEXT_LEFT, "AB A\nA"); });
    EXPECT_EQ(LitSpan(12), Span(10, 33));
    EXPECT_EQ(LitSpan(28), Span(10, 17));
    EXPECT_EQ(LitSpan(44), Span(10, 17));
    EXPECT_EQ(LitColumn(12), Span(10, 57));
}

TEST_F(oakFontPixelTest, MissingBitmapEndsTheDescription)
{
    // The description names a bitmap that does not exist. Letters after that line are expected to
    // be dropped, so 'A' keeps 8, 'B' has width 0, and only 'A' is drawn.
    oakFont font(Fixture("nobitmap.fnt").c_str());
    EXPECT_NE(Log().find("Can't load resource: " + Fixture("absent.png")), std::string::npos) << Log();
    EXPECT_FLOAT_EQ(font.GetStringWidth("A"), 8.0f);
    EXPECT_FLOAT_EQ(font.GetStringWidth("B"), 0.0f);
    Frame([&] { font.Render(10, 10, OAKTEXT_LEFT, "AB"); });
    EXPECT_EQ(LitSpan(12), Span(10, 17));
}

TEST_F(oakFontPixelTest, SystemFontDrawsFromTheProgramsOwnData)
{
    // Takes the image and description embedded in the program instead of reading files.
    const oakEmbeddedFile image = oakSystemFontImage();
    const oakEmbeddedFile description = oakSystemFontDescription();
    const HTEXTURE tex = oak->Texture_Load(reinterpret_cast<const char*>(image.data), image.size);
    ASSERT_NE(tex, 0u);
    EXPECT_EQ(oak->Texture_GetWidth(tex, true), 512);
    oakFont font("SystemFont", tex, false, reinterpret_cast<const char*>(description.data),
                 static_cast<int>(description.size));
    EXPECT_FLOAT_EQ(font.GetHeight(), 32.0f);
    // Every code from 32 to 255 must have a letter of positive width.
    for (int code = 32; code < 256; ++code)
    {
        const char text[2] = {static_cast<char>(code), '\0'};
        EXPECT_GT(font.GetStringWidth(text), 0.0f) << code;
    }
    EXPECT_TRUE(Log().find("incorrect format") == std::string::npos);

    const int width = static_cast<int>(font.GetStringWidth("Hello"));
    EXPECT_GT(width, 40);
    Frame([&] { font.Render(200, 10, OAKTEXT_RIGHT, "Hello"); });
    const Span line = LitSpan(30); // crosses every letter of "Hello"
    // Right-aligned at 200, the ink may start up to 4 pixels inside the measured width and must
    // end within 5 pixels of the edge.
    EXPECT_GE(line.first, 200 - width);
    EXPECT_LE(line.first, 200 - width + 4);
    EXPECT_LE(line.second, 200);
    EXPECT_GE(line.second, 195);

    Frame([&] { font.PrintfBox(20, 20, 120, 200, OAKTEXT_CENTER | OAKTEXT_MIDDLE, "Hello %s", "wide world"); });
    // On every third row, no lit pixel may fall outside the box's columns 20 to 139.
    for (int y = 20; y < 220; y += 3)
    {
        const Span span = LitSpan(y);
        if (span.first < 0)
            continue;
        EXPECT_GE(span.first, 20) << y;
        EXPECT_LT(span.second, 140) << y;
    }
    // "Hello", "wide" and "world" each take a line of 32 pixels, centred in the box: rows 72 to 167.
    EXPECT_EQ(LitSpan(60).first, -1);
    EXPECT_NE(LitSpan(95).first, -1);
    EXPECT_NE(LitSpan(150).first, -1);
    EXPECT_EQ(LitSpan(180).first, -1);
}
} // namespace
