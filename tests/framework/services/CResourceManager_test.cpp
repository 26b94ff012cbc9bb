/*
 * Tests the process-wide resource cache on a fixture that writes pictures, gives their paths and
 * reads the game log. Textures requested under one name share a ref-counted holder and leave the
 * engine with the last handle, unless a request asked to keep them. A missing texture throws and
 * is tried again next time, and an unreadable one gives an empty handle. Fonts always give a valid
 * handle, with an error row for any damage, and stay cached. The built-in SystemFont needs no file
 * and is rebuilt after ReleaseAll.
 */
#include "framework/services/CResourceManager.h"

#include "tests/framework/services/TextureTest.h"

#include "engine/oakFont.h"

#include <fstream>
#include <stdexcept>

namespace
{

using Bellwright::CFontHandle;
using Bellwright::CResourceManager;
using Bellwright::CTextureHandle;
using texture_test::TextureTest;

class CResourceManagerTest : public TextureTest
{
protected:
    // The one shared cache, so each test also sees what earlier tests left in it.
    CResourceManager* cache = CResourceManager::Instance();

    //! Whether the engine still has the texture.
    bool Alive(HTEXTURE texture) { return oak->Texture_GetWidth(texture, false) > 0; }
};

TEST_F(CResourceManagerTest, RequestsForOneNameShareTheTextureUntilTheLastHandleGoes)
{
    WritePng("shared.png", 8, 8);
    // The engine's id is kept so it can be checked after both handles are gone.
    HTEXTURE texture = 0;
    {
        const CTextureHandle first = cache->GetTexture(Texture("shared.png"), false);
        const CTextureHandle second = cache->GetTexture(Texture("shared.png"), false);
        ASSERT_TRUE(first.IsValid());
        EXPECT_EQ(first.GetHolder(), second.GetHolder());
        // Two handles on one holder give a count of 2.
        EXPECT_EQ(first.GetHolder()->GetRefCount(), 2);
        texture = first.GetValue();
        EXPECT_TRUE(Alive(texture));
    }
    // Leaving the scope destroyed both handles, which freed the texture in the engine.
    EXPECT_FALSE(Alive(texture));

    const CTextureHandle third = cache->GetTexture(Texture("shared.png"), false);
    ASSERT_TRUE(third.IsValid());
    // The name is loaded afresh, with only this handle counted.
    EXPECT_EQ(third.GetHolder()->GetRefCount(), 1);
    EXPECT_TRUE(Alive(third.GetValue()));
}

TEST_F(CResourceManagerTest, AKeptTextureOutlivesItsHandles)
{
    WritePng("kept.png", 8, 8);
    HTEXTURE texture = 0;
    {
        // Only this first request asks for the texture to be kept.
        const CTextureHandle kept = cache->GetTexture(Texture("kept.png"), true);
        const CTextureHandle other = cache->GetTexture(Texture("kept.png"), false);
        ASSERT_TRUE(kept.IsValid());
        texture = kept.GetValue();
    }
    EXPECT_TRUE(Alive(texture));
    const CTextureHandle again = cache->GetTexture(Texture("kept.png"), false);
    EXPECT_EQ(again.GetValue(), texture);
    // Two counts: the cache's kept reference and this handle.
    EXPECT_EQ(again.GetHolder()->GetRefCount(), 2);
}

TEST_F(CResourceManagerTest, AMissingFileThrowsAndIsTriedAgainLater)
{
    const std::string name = Texture("late.png");
    // The inner catch checks the message and rethrows, so EXPECT_THROW still sees the
    // runtime_error.
    EXPECT_THROW(
        {
            try
            {
                cache->GetTexture(name, false);
            }
            catch (const std::runtime_error& error)
            {
                EXPECT_STREQ(error.what(), "Specified wrong texture file name");
                throw;
            }
        },
        std::runtime_error);
    EXPECT_NE(GameLog().find("Texture not found (1):" + name), std::string::npos);

    // The file appears after the failure, and the next request loads it, so the failure was not
    // cached.
    WritePng("late.png", 8, 8);
    EXPECT_TRUE(cache->GetTexture(name, false).IsValid());
}

TEST_F(CResourceManagerTest, AFileTheEngineCannotReadGivesAnEmptyHandleAnInfoRowAndAnErrorRow)
{
    // Text that is not a picture, so the engine cannot read it.
    std::ofstream(Texture("broken.png")) << "not an image";
    const CTextureHandle handle = cache->GetTexture(Texture("broken.png"), false);
    EXPECT_FALSE(handle.IsValid());
    const std::string info = "Info:</FONT>\n\t\t</STRONG></FONT>Texture not found (2):" + Texture("broken.png");
    const std::string error = "Error:</FONT>\n\t\t</STRONG></FONT>Failed to load the picture \"" +
                              Texture("broken.png") + "\": the file cannot be read as one";
    const std::string log = GameLog();
    EXPECT_NE(log.find(info), std::string::npos) << log;
    EXPECT_NE(log.find(error), std::string::npos) << log;
}

TEST_F(CResourceManagerTest, AFontFileThatLoadsOnlyInPartIsAnErrorRowThatSaysWhy)
{
    WritePng("glyphs.png", 4, 4);
    // Each pair is a font file's text and the reason the log must give for it.
    const std::pair<std::string, std::string> cases[] = {
        {"[OAKFONT]\nBitmap=glyphs.png\nChar=41,0,0,4,4,0,0\nChar=42,0,",
         "the letter line \"Char=42,0,\" cannot be read"},
        {"[OAKF", "it does not begin with [OAKFONT]"},
        {"[OAKFONT]\nBitmap=gone.png\nChar=41,0,0,4,4,0,0\n",
         "its glyph picture \"" + Texture("gone.png") + "\" failed"},
        {"[OAKFONT]\nBitmap=glyphs.png\n", "it describes no letters"},
        {"[OAKFONT]\nChar=41,0,0,4,4,0,0\n", "it names no glyph picture"},
    };
    int number = 0;
    for (const auto& [text, problem] : cases)
    {
        // Each case gets its own name, so a font cached from an earlier case cannot answer.
        const std::string name = Texture("damaged" + std::to_string(++number) + ".fnt");
        std::ofstream(name, std::ios::binary) << text;
        // A damaged font still gives a valid handle.
        EXPECT_TRUE(cache->GetFont(name, false).IsValid()) << text;
        const std::string logged = "Error:</FONT>\n\t\t</STRONG></FONT>Failed to load the font \"" + name + "\": ";
        EXPECT_NE(GameLog().find(logged + problem), std::string::npos) << text << "\n" << GameLog();
    }
}

TEST_F(CResourceManagerTest, TheSystemFontIsBuiltIn)
{
    const CFontHandle first = cache->GetFont("SystemFont", false);
    const CFontHandle second = cache->GetFont("SystemFont", false);
    ASSERT_TRUE(first.IsValid());
    EXPECT_EQ(first.GetValue(), second.GetValue());
    EXPECT_GT(first.GetValue()->GetHeight(), 0.0f);
    EXPECT_GT(first.GetValue()->GetStringWidth("Hello"), 0.0f);
    // The cache's own reference keeps it.
    EXPECT_EQ(first.GetHolder()->GetRefCount(), 3);
}

TEST_F(CResourceManagerTest, TheSystemFontIsBuiltAgainAfterTheCacheWasEmptied)
{
    // ReleaseAll drops the cached SystemFont, so GetFont builds it again and counts only the
    // handle and the cache.
    cache->ReleaseAll();
    const CFontHandle font = cache->GetFont("SystemFont", false);
    ASSERT_TRUE(font.IsValid());
    EXPECT_GT(font.GetValue()->GetStringWidth("Hello"), 0.0f);
    EXPECT_EQ(font.GetHolder()->GetRefCount(), 2);
}

TEST_F(CResourceManagerTest, FontsStayCachedAndAMissingFileStillGivesAFont)
{
    const std::string name = Texture("missing.fnt");
    oakFont* font = nullptr;
    {
        const CFontHandle handle = cache->GetFont(name, false);
        ASSERT_TRUE(handle.IsValid());
        font = handle.GetValue();
        ASSERT_NE(font, nullptr);
        // A font from a missing file measures text as zero width.
        EXPECT_EQ(font->GetStringWidth("abc"), 0.0f);
    }
    const std::string logged =
        "Error:</FONT>\n\t\t</STRONG></FONT>Failed to load the font \"" + name + "\": the file is missing";
    EXPECT_NE(GameLog().find(logged), std::string::npos) << GameLog();
    const CFontHandle again = cache->GetFont(name, false);
    EXPECT_EQ(again.GetValue(), font);
    // The same font object comes back, with only the new handle counted.
    EXPECT_EQ(again.GetHolder()->GetRefCount(), 1);
    // The first and last occurrence are the same, so the failure was logged once.
    EXPECT_EQ(GameLog().find(logged), GameLog().rfind(logged)) << "the cached font is not looked for again";

    WritePng("present.png", 4, 4);
    std::ofstream(Texture("present.fnt"), std::ios::binary) << "[OAKFONT]\nBitmap=present.png\nChar=41,0,0,4,4,0,0\n";
    const CFontHandle present = cache->GetFont(Texture("present.fnt"), false);
    // A font whose file loads writes nothing about it to the log.
    EXPECT_EQ(GameLog().find("present.fnt"), std::string::npos) << "a font whose file is there";
}

} // namespace
