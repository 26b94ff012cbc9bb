/*
 * Checks texture loading on the real device through the TextureTest fixture. Image files are
 * written into that test's fresh Textures folder. The tests cover extension probing order, loading
 * a probed file, merging a colour JPEG with its grey alpha JPEG, reporting unknown names in the
 * log and by exception, unreadable files, and how a smaller mask is sampled when merged. Each test
 * frees every texture it gets back.
 */
#include "framework/services/TextureLoader.h"

#include "tests/framework/services/TextureTest.h"

#include <fstream>
#include <stdexcept>
#include <vector>

namespace
{

using pixel_test::Near;
using texture_test::TextureTest;

class TextureLoaderTest : public TextureTest
{
protected:
    // Writes a one-byte file: enough to exist for probing, but not a readable image.
    void Touch(const std::string& leaf) { std::ofstream(Texture(leaf)) << "x"; }

    //! Runs TextureLoad and expects it to throw the wrong-name error.
    void ExpectWrongName(const std::string& name)
    {
        try
        {
            // If the load succeeds, the texture is freed so the failure report does not leak it.
            // Exceptions other than std::runtime_error escape and fail the test.
            const STextureLoadResult result = TextureLoad(name);
            oak->Texture_Free(result.texture);
            ADD_FAILURE() << name << " loaded as " << result.path;
        }
        catch (const std::runtime_error& error)
        {
            EXPECT_STREQ(error.what(), "Specified wrong texture file name");
        }
    }

    //! A 16 x 8 red colour image "<leaf>.rgb.jpg" and, with alpha, its mask "<leaf>.alpha.jpg": the left half
    //! white (opaque), the right half black (transparent).
    void WriteColourAndAlpha(const std::string& leaf, bool alpha)
    {
        // Each 16 × 8 image splits into two flat 8 × 8 blocks. The mask makes x < 8 opaque and x ≥
        // 8 transparent.
        ASSERT_TRUE(image_files::WriteJpeg(Texture(leaf + ".rgb.jpg"), 16, 8, [](int, int) { return 0xFFFF0000u; }));
        if (!alpha)
            return;
        ASSERT_TRUE(image_files::WriteJpeg(Texture(leaf + ".alpha.jpg"), 16, 8,
                                           [](int x, int) { return x < 8 ? 0xFFFFFFFFu : 0xFF000000u; }));
    }
};

// When several extensions exist, the one later in the probe list wins. The table implies png < jpg
// < rgb.jpg < dds, png < tga, and dds, bmp < dib < jpeg. gif and "PNG.bak" are never found. When
// nothing is found, both outputs keep their previous contents.
TEST_F(TextureLoaderTest, ProbeKeepsTheLastExistingExtensionInListOrder)
{
    struct Case
    {
        std::vector<std::string> files;
        std::string expected; //!< extension found, empty when none
    };
    const Case cases[] = {
        {{"png"}, "png"},
        {{"png", "tga"}, "tga"},
        {{"png", "jpg"}, "jpg"},
        {{"jpg", "rgb.jpg"}, "rgb.jpg"},
        {{"rgb.jpg", "dds", "png"}, "dds"},
        {{"bmp", "dib"}, "dib"},
        {{"jpeg", "dib", "bmp"}, "jpeg"},
        {{"gif", "PNG.bak"}, ""},
    };
    int index = 0;
    for (const Case& c : cases)
    {
        // Each case gets its own leaf name, because files from earlier cases stay in the shared
        // folder.
        const std::string leaf = "wall" + std::to_string(index++);
        for (const std::string& extension : c.files)
            Touch(leaf + "." + extension);
        std::string path = "unchanged", extension = "unchanged";
        const bool found = FindTextureFile(Textures(), leaf, path, extension);
        EXPECT_EQ(found, !c.expected.empty()) << leaf;
        EXPECT_EQ(extension, found ? c.expected : "unchanged") << leaf;
        EXPECT_EQ(path, found ? Texture(leaf + "." + c.expected) : "unchanged") << leaf;
    }
}

TEST_F(TextureLoaderTest, ANameWithoutExtensionLoadsTheProbedFile)
{
    WritePng("wall.png", 32, 16, 0xFF00FF00);
    // The path names no extension, so the loader probes, finds wall.png and keeps its size and
    // colour.
    const STextureLoadResult result = TextureLoad(Textures() + "/wall");
    ASSERT_NE(result.texture, 0u);
    EXPECT_EQ(result.path, Texture("wall.png"));
    EXPECT_EQ(oak->Texture_GetWidth(result.texture, true), 32);
    EXPECT_EQ(oak->Texture_GetHeight(result.texture, true), 16);
    EXPECT_EQ(Texel(result.texture, 3, 3), 0xFF00FF00u);
    oak->Texture_Free(result.texture);
}

TEST_F(TextureLoaderTest, ColourImageTakesItsAlphaFromTheGreyImage)
{
    WriteColourAndAlpha("wall", true);
    const STextureLoadResult result = TextureLoad(Textures() + "/wall");
    ASSERT_NE(result.texture, 0u);
    // The reported path names both files as "colour (alpha)". The texel at x = 2 takes full alpha
    // from the white half, and x = 13 takes zero alpha from the black half. Near allows ±3 for
    // JPEG rounding.
    EXPECT_EQ(result.path, Texture("wall.rgb.jpg") + " (" + Texture("wall.alpha.jpg") + ")");
    EXPECT_TRUE(Near(Texel(result.texture, 2, 3), 0xFFFF0000, 3)) << std::hex << Texel(result.texture, 2, 3);
    EXPECT_TRUE(Near(Texel(result.texture, 13, 3), 0x00FF0000, 3)) << std::hex << Texel(result.texture, 13, 3);
    oak->Texture_Free(result.texture);
}

TEST_F(TextureLoaderTest, ColourImageWithoutAlphaImageOrNamedInFullStaysOpaque)
{
    WriteColourAndAlpha("probed", false);
    WriteColourAndAlpha("named", true);
    const STextureLoadResult probed = TextureLoad(Textures() + "/probed");
    // The alpha image is merged only when probing found the rgb.jpg file. Naming the file in full
    // loads it opaque even though named.alpha.jpg exists.
    const STextureLoadResult named = TextureLoad(Texture("named.rgb.jpg"));
    EXPECT_EQ(probed.path, Texture("probed.rgb.jpg"));
    EXPECT_EQ(named.path, Texture("named.rgb.jpg"));
    for (const HTEXTURE texture : {probed.texture, named.texture})
    {
        ASSERT_NE(texture, 0u);
        EXPECT_EQ(GETA(Texel(texture, 13, 3)), 0xFFu);
        oak->Texture_Free(texture);
    }
    EXPECT_EQ(GameLog().find("TextureLoad"), std::string::npos);
}

TEST_F(TextureLoaderTest, AnUnknownNameIsLoggedAndThrown)
{
    WritePng("wall.jpg", 8, 8);
    // A name with an extension is not probed: wall.png is missing even though wall.jpg exists. The
    // log lists whether the file exists, then its extension, name and folder.
    ExpectWrongName(Texture("wall.png"));
    EXPECT_NE(GameLog().find("TextureLoad: Specified wrong texture file name \"" + Texture("wall.png") +
                             "\" \nfileExists: false\nfileExt:\t \"png\"\nfileName:\t \"wall.png\"\nfilePath:\t \"" +
                             Textures() + "\"\n"),
              std::string::npos)
        << GameLog();
}

TEST_F(TextureLoaderTest, ABareNameIsNotProbed)
{
    // A name with no folder is refused without probing, so its logged extension and folder are
    // empty.
    ExpectWrongName("wall");
    EXPECT_NE(GameLog().find("fileExt:\t \"\"\nfileName:\t \"wall\"\nfilePath:\t \"\"\n"), std::string::npos);
}

TEST_F(TextureLoaderTest, AFileTheEngineCannotReadGivesNoTexture)
{
    Touch("broken.png");
    // An engine read failure returns a zero texture and the path, without throwing.
    const STextureLoadResult result = TextureLoad(Texture("broken.png"));
    EXPECT_EQ(result.texture, 0u);
    EXPECT_EQ(result.path, Texture("broken.png"));
}

TEST_F(TextureLoaderTest, MergeSamplesASmallerMaskAtTheNearestLowerTexel)
{
    const HTEXTURE colour = MakeTexture(4, 4, [](int, int) { return 0xFF102030u; });
    // 2 x 2 mask: each of its texels covers 2 x 2 colour texels.
    const HTEXTURE mask = MakeTexture(2, 2, [](int x, int y) { return ARGB(0xFF, 0x40 * (1 + x + 2 * y), 0, 0); });
    // Colour texel (x,y) takes its alpha from the red channel of mask texel (x/2, y/2), and its
    // colour channels are kept. For example, (3,1) reads mask (1,0), giving alpha 0x40·2 = 0x80.
    MergeAlphaTexture(colour, mask);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(Texel(colour, x, y), SETA(0x00102030u, 0x40 * (1 + x / 2 + 2 * (y / 2)))) << x << "," << y;
    oak->Texture_Free(colour);
    oak->Texture_Free(mask);
}

} // namespace
