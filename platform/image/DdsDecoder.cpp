/*
 * Decodes single-surface DDS textures into the top-first ARGB Image, either uncompressed with
 * channel masks or block-compressed as DXT1 to DXT5. DecodeDds checks the 128-byte header, refuses
 * cube maps and volumes, and sizes the image. It then hands the data after the header to
 * DecodeUncompressed or DecodeCompressed. DecodeCompressed walks 4 by 4 blocks: DecodeColorBlock
 * decodes the colour half, and then DecodeExplicitAlpha or DecodeInterpolatedAlpha replaces the
 * alpha. Only the first surface after the header is read.
 */
#include "platform/image/ImageDecoders.h"

#include <cstring>

namespace platform
{
namespace image
{
namespace
{

constexpr std::size_t kHeaderEnd = 128; //!< "DDS " and the 124-byte header
// Pixel-format flags are tested against the word at offset 4 of the pixel format block. kCubeMap
// and kVolume are caps2 bits.
constexpr std::uint32_t kAlphaPixels = 0x1;
constexpr std::uint32_t kAlphaOnly = 0x2;
constexpr std::uint32_t kFourCC = 0x4;
constexpr std::uint32_t kRgb = 0x40;
constexpr std::uint32_t kLuminance = 0x20000;
constexpr std::uint32_t kCubeMap = 0x200;
constexpr std::uint32_t kVolume = 0x200000;

bool Fail(std::string& error, const std::string& why)
{
    error = "Failed to decode DDS image: " + why;
    return false;
}

std::uint32_t Expand565(std::uint32_t c)
{
    // ExtractChannel rounds the 5- and 6-bit fields to 0..255. Example: 0xFFFF gives 0xFFFFFF.
    return (ExtractChannel(c, 0xF800) << 16) | (ExtractChannel(c, 0x07E0) << 8) | ExtractChannel(c, 0x001F);
}

std::uint32_t Mix(std::uint32_t a, std::uint32_t b, int wa, int wb, int total)
{
    // Takes a weighted average of the red, green and blue bytes, each rounded down, and leaves the
    // top byte 0 for the caller. Example: weights 2, 1, 3 with bytes 255 and 0 give 170.
    std::uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8)
    {
        const std::uint32_t ca = (a >> shift) & 0xFF;
        const std::uint32_t cb = (b >> shift) & 0xFF;
        out |= ((ca * wa + cb * wb) / total) << shift;
    }
    return out;
}

//! The 16 colours (RGB, alpha 255 or 0 for DXT1's transparent entry) of one colour block.
void DecodeColorBlock(const unsigned char* block, bool dxt1, std::uint32_t out[16])
{
    const std::uint32_t c0 = Read16(block);
    const std::uint32_t c1 = Read16(block + 2);
    std::uint32_t colors[4] = {0xFF000000u | Expand565(c0), 0xFF000000u | Expand565(c1), 0, 0};
    // DXT1 uses the four-colour mode only when c0 > c1. Otherwise entry 2 is the midpoint and
    // entry 3 is transparent black. DXT3 and DXT5 always use four colours.
    if (!dxt1 || c0 > c1)
    {
        colors[2] = 0xFF000000u | Mix(colors[0], colors[1], 2, 1, 3);
        colors[3] = 0xFF000000u | Mix(colors[0], colors[1], 1, 2, 3);
    }
    else
    {
        colors[2] = 0xFF000000u | Mix(colors[0], colors[1], 1, 1, 2);
        colors[3] = 0;
    }
    const std::uint32_t indices = Read32(block + 4);
    // Each texel has two bits, with texel 0 (top-left, then row by row) in the lowest bits.
    for (int i = 0; i < 16; ++i)
        out[i] = colors[(indices >> (2 * i)) & 3];
}

void DecodeExplicitAlpha(const unsigned char* block, std::uint32_t out[16])
{
    for (int i = 0; i < 16; ++i)
    {
        // Each texel has four bits, low nibble first. Multiplying by 17 maps 0..15 exactly onto
        // 0..255 (15 * 17 = 255).
        const std::uint32_t nibble = (block[i / 2] >> (4 * (i % 2))) & 0xF;
        out[i] = (out[i] & 0x00FFFFFFu) | ((nibble * 17) << 24);
    }
}

void DecodeInterpolatedAlpha(const unsigned char* block, std::uint32_t out[16])
{
    const std::uint32_t a0 = block[0];
    const std::uint32_t a1 = block[1];
    std::uint32_t alphas[8] = {a0, a1};
    // When a0 > a1 there are six interpolated steps, for example entry 2 = (6 * a0 + a1) / 7.
    // Otherwise there are four steps plus fixed 0 and 255.
    if (a0 > a1)
        for (int i = 1; i < 7; ++i)
            alphas[i + 1] = ((7 - i) * a0 + i * a1) / 7;
    else
    {
        for (int i = 1; i < 5; ++i)
            alphas[i + 1] = ((5 - i) * a0 + i * a1) / 5;
        alphas[6] = 0;
        alphas[7] = 255;
    }
    // The 16 three-bit indices fill 48 bits, read little-endian.
    std::uint64_t bits = 0;
    for (int i = 0; i < 6; ++i)
        bits |= std::uint64_t(block[2 + i]) << (8 * i);
    for (int i = 0; i < 16; ++i)
        out[i] = (out[i] & 0x00FFFFFFu) | (alphas[(bits >> (3 * i)) & 7] << 24);
}

bool DecodeCompressed(const unsigned char* data, std::size_t size, int variant, Image& image, std::string& error)
{
    // DXT1 blocks hold only 8 colour bytes. DXT3 and DXT5 blocks put 8 alpha bytes before them,
    // which is why the colour is read at block + blockBytes - 8.
    const std::size_t blockBytes = variant == 1 ? 8 : 16;
    // Partial blocks round up; example: width 10 needs 3 blocks across. Texels past the image edge
    // are skipped below.
    const std::size_t blocksX = (static_cast<std::size_t>(image.width) + 3) / 4;
    const std::size_t blocksY = (static_cast<std::size_t>(image.height) + 3) / 4;
    // size - kHeaderEnd can't wrap, since DecodeDds has already required 128 bytes.
    if (blocksX * blocksY * blockBytes > size - kHeaderEnd)
        return Fail(error, "truncated pixel data");
    const unsigned char* block = data + kHeaderEnd;
    for (std::size_t by = 0; by < blocksY; ++by)
        for (std::size_t bx = 0; bx < blocksX; ++bx, block += blockBytes)
        {
            std::uint32_t texels[16];
            // Colour is decoded first because the alpha passes keep only its low 24 bits.
            DecodeColorBlock(block + blockBytes - 8, variant == 1, texels);
            if (variant == 3)
                DecodeExplicitAlpha(block, texels);
            else if (variant == 5)
                DecodeInterpolatedAlpha(block, texels);
            for (int i = 0; i < 16; ++i)
            {
                const std::size_t x = bx * 4 + i % 4;
                const std::size_t y = by * 4 + i / 4;
                if (x < static_cast<std::size_t>(image.width) && y < static_cast<std::size_t>(image.height))
                    image.pixels[y * image.width + x] = texels[i];
            }
        }
    return true;
}

bool DecodeUncompressed(const unsigned char* data, std::size_t size, const unsigned char* format, Image& image,
                        std::string& error)
{
    const std::uint32_t flags = Read32(format + 4);
    const std::uint32_t bits = Read32(format + 12);
    const std::uint32_t masks[4] = {Read32(format + 16), Read32(format + 20), Read32(format + 24), Read32(format + 28)};
    if (!(flags & (kRgb | kLuminance | kAlphaOnly)))
        return Fail(error, "unsupported pixel format");
    if (bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return Fail(error, "unsupported bit depth " + std::to_string(bits));
    const std::size_t pixelBytes = bits / 8;
    // Rows are taken as tightly packed, with no padding.
    const std::size_t stride = pixelBytes * image.width;
    if (stride * image.height > size - kHeaderEnd)
        return Fail(error, "truncated pixel data");
    // Alpha comes from the mask only when a flag says alpha is present. Otherwise every pixel is
    // opaque.
    const bool hasAlpha = (flags & (kAlphaPixels | kAlphaOnly)) != 0 && masks[3] != 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
        {
            const unsigned char* p = data + kHeaderEnd + y * stride + x * pixelBytes;
            std::uint32_t value = 0;
            for (std::size_t b = 0; b < pixelBytes; ++b)
                value |= std::uint32_t(p[b]) << (8 * b);
            const std::uint32_t alpha = hasAlpha ? ExtractChannel(value, masks[3]) : 255u;
            std::uint32_t rgb = 0;
            // Luminance copies one value into all three channels. Alpha-only data leaves RGB at 0.
            if (flags & kRgb)
                rgb = (ExtractChannel(value, masks[0]) << 16) | (ExtractChannel(value, masks[1]) << 8) |
                      ExtractChannel(value, masks[2]);
            else if (flags & kLuminance)
                rgb = ExtractChannel(value, masks[0]) * 0x010101u;
            image.pixels[static_cast<std::size_t>(y) * image.width + x] = (alpha << 24) | rgb;
        }
    return true;
}

} // namespace

bool DecodeDds(const unsigned char* data, std::size_t size, Image& image, std::string& error)
{
    // Offset 4 holds the header size, which must be 124.
    if (size < kHeaderEnd || Read32(data + 4) != 124)
        return Fail(error, "truncated or bad header");
    const unsigned char* format = data + 76;
    const std::uint32_t caps2 = Read32(data + 112);
    if (caps2 & (kCubeMap | kVolume))
        return Fail(error, "cube maps and volume textures are not supported");
    // The header stores the height at offset 12, before the width at offset 16.
    if (!PrepareImage(image, Read32(data + 16), Read32(data + 12), "DDS", error))
        return false;
    if (!(Read32(format + 4) & kFourCC))
        return DecodeUncompressed(data, size, format, image, error);
    const char* fourCC = reinterpret_cast<const char*>(format + 8);
    if (std::memcmp(fourCC, "DXT1", 4) == 0)
        return DecodeCompressed(data, size, 1, image, error);
    // DXT2 and DXT4 are decoded the same way as DXT3 and DXT5.
    if (std::memcmp(fourCC, "DXT2", 4) == 0 || std::memcmp(fourCC, "DXT3", 4) == 0)
        return DecodeCompressed(data, size, 3, image, error);
    if (std::memcmp(fourCC, "DXT4", 4) == 0 || std::memcmp(fourCC, "DXT5", 4) == 0)
        return DecodeCompressed(data, size, 5, image, error);
    return Fail(error, "unsupported compression '" + std::string(fourCC, 4) + "'");
}

} // namespace image
} // namespace platform
