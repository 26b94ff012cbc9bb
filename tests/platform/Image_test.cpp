/*
 * Decodes tiny in-memory fixtures of each image format through DecodeImage and checks the pixels,
 * the refusal of truncated or corrupt data, and the BMP writer. Cases() builds one table that the
 * first two tests both walk, so a new format added there is checked both whole and cut short.
 * Expected pixels are ARGB, listed row by row from the top, whatever row order the file stores.
 */
#include "platform/image/Image.h"

#include "tests/platform/ImageFixtures.h"
#include "tests/support/Colours.h"

#include <gtest/gtest.h>

#include <string>

using namespace image_fixtures;

namespace
{

using test_support::Near;

struct Case
{
    const char* name;
    Bytes data;
    // Holds width × height entries: the decoded image must match in count and, within the
    // tolerance, in each pixel.
    std::vector<std::uint32_t> expected; //!< row by row
    int width;
    // Allowed difference per pixel, passed to Near; only the lossy JPEG case uses a non-zero
    // value.
    int tolerance;
};

std::vector<Case> Cases()
{
    const platform::Image sample = Sample();
    // Formats that keep no alpha (the BMP writer, the palette BMP) read the sample's
    // half-transparent white as 0xFFFFFFFF.
    const std::vector<std::uint32_t> opaque = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
    const std::vector<std::uint32_t> dxt1Row = {0xFFFF0000, 0xFFFF0000, 0xFFFF0000, 0xFFFF0000};
    std::vector<std::uint32_t> dxt1 = dxt1Row;
    // DXT1 fixture: four red texels in the top row, then 12 blue ones, 16 in all.
    for (int i = 0; i < 12; ++i)
        dxt1.push_back(0xFF0000FF);
    std::vector<std::uint32_t> dxt5(16, 0xFFFFFFFF);
    // DXT5 fixture: only texel 0 has alpha 0; the other 15 are opaque white.
    dxt5[0] = 0x00FFFFFF;
    std::vector<std::uint32_t> jpeg(64, 0xFF2080C0);
    return {
        {"png", Png(sample), sample.pixels, 2, 0},
        {"bmp24", platform::EncodeBmp(sample), opaque, 2, 0},
        {"bmp32", Bmp32(sample), sample.pixels, 2, 0},
        {"bmp8", Bmp8(), opaque, 2, 0},
        {"tga", Tga(sample, false), sample.pixels, 2, 0},
        {"tga-rle", Tga(sample, true), sample.pixels, 2, 0},
        {"dds-argb", DdsArgb(sample), sample.pixels, 2, 0},
        {"dds-dxt1", Dxt1(), dxt1, 4, 0},
        {"dds-dxt5", Dxt5(), dxt5, 4, 0},
        {"jpeg", Jpeg(0x20, 0x80, 0xC0), jpeg, 8, 3},
    };
}

TEST(ImageTest, EveryFormatDecodesToArgbWithTopRowFirst)
{
    for (const Case& c : Cases())
    {
        platform::Image image;
        std::string error;
        ASSERT_TRUE(platform::DecodeImage(c.data.data(), c.data.size(), image, error)) << c.name << ": " << error;
        EXPECT_EQ(image.width, c.width) << c.name;
        ASSERT_EQ(image.pixels.size(), c.expected.size()) << c.name;
        for (std::size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_TRUE(Near(image.pixels[i], c.expected[i], c.tolerance))
                << c.name << " pixel " << i << ": " << std::hex << image.pixels[i] << " != " << c.expected[i];
    }
}

TEST(ImageTest, TruncatedDataOfEveryFormatIsRefusedWithAReason)
{
    for (const Case& c : Cases())
        // A PNG's last bytes are its end marker, after the pixels: losing them loses nothing.
        for (std::size_t keep : {std::size_t(0), std::size_t(3), std::size_t(17), c.data.size() / 2,
                                 c.data.size() - (std::string(c.name) == "png" ? 13 : 1)})
        {
            platform::Image image;
            std::string error;
            EXPECT_FALSE(platform::DecodeImage(c.data.data(), keep, image, error)) << c.name << " cut to " << keep;
            // rfind with position 0 checks that the error text starts with "Failed to decode".
            EXPECT_EQ(error.rfind("Failed to decode", 0), 0u) << c.name << " cut to " << keep << ": " << error;
            EXPECT_TRUE(image.pixels.empty());
        }
}

TEST(ImageTest, CorruptHeadersAndOversizedImagesAreRefused)
{
    const platform::Image sample = Sample();
    Bytes hugeBmp = Bmp32(sample);
    Put32(hugeBmp, 18, 100000);
    Bytes hugePng = Png(sample);
    // Width field of the IHDR chunk, big-endian, at offset 16 (CRC no longer matches either).
    hugePng[16] = 0x00;
    // The bytes 00 01 00 00 make the width 65536.
    hugePng[17] = 0x01;
    hugePng[18] = 0x00;
    hugePng[19] = 0x00;
    Bytes hugeDds = DdsArgb(sample);
    Put32(hugeDds, 16, 70000);
    Bytes rleOverrun = Tga(sample, true);
    rleOverrun[18] = 0x85; // a run of 6 pixels in an image of 4
    Bytes badIndex = Bmp8();
    // Refused by none: this case is decoded after the loop and must succeed.
    Put32(badIndex, 46, 2); // two palette entries, pixels use four: the others read as black
    Bytes rle8 = Bmp8();
    // The compression field set to 1 (8-bit run-length), which the decoder must refuse.
    Put32(rle8, 30, 1);
    Bytes dx10 = Dxt1();
    // Turns the FourCC into "DXT0".
    dx10[84 + 3] = '0';
    const struct
    {
        const char* name;
        Bytes data;
    } cases[] = {{"huge bmp", hugeBmp}, {"huge png", hugePng}, {"huge dds", hugeDds},       {"tga run", rleOverrun},
                 {"bmp rle", rle8},     {"dds dxt0", dx10},    {"garbage", Bytes(64, 0x5A)}};
    for (const auto& c : cases)
    {
        platform::Image image;
        std::string error;
        EXPECT_FALSE(platform::DecodeImage(c.data.data(), c.data.size(), image, error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
    platform::Image image;
    std::string error;
    // Indices beyond the palette count still decode.
    EXPECT_TRUE(platform::DecodeImage(badIndex.data(), badIndex.size(), image, error)) << error;
}

TEST(ImageTest, BmpWrittenForSnapshotsReadsBack)
{
    const platform::Image sample = Sample();
    const Bytes file = platform::EncodeBmp(sample);
    // A 54-byte header, then two rows of 2 × 3 bytes, each padded to 8.
    EXPECT_EQ(file.size(), 54u + 2 * 8);
    platform::Image image;
    std::string error;
    ASSERT_TRUE(platform::DecodeImage(file.data(), file.size(), image, error));
    // No alpha is stored, so the half-transparent white comes back opaque.
    EXPECT_EQ(image.pixels[3], 0xFFFFFFFFu);
}

} // namespace
