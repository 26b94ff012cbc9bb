/*
 * Decodes uncompressed and run-length TGA files holding true-colour, grey or colour-mapped pixels
 * into ARGB words. DecodeTga checks the header with LooksLikeTga, skips the ID field, reads the
 * colour map, then unpacks the pixel packets into a buffer in file order. A last pass copies that
 * buffer into image.pixels top-down and left-to-right. Each read is checked against size first,
 * and any fault fills error and returns false.
 */
#include "platform/image/ImageDecoders.h"

namespace platform
{
namespace image
{
namespace
{

constexpr std::size_t kHeaderSize = 18;

struct TgaHeader
{
    int idLength = 0;
    int colorMapType = 0;
    int imageType = 0;
    int mapFirst = 0;
    int mapLength = 0;
    int mapEntryBits = 0;
    int width = 0;
    int height = 0;
    int bits = 0;
    int descriptor = 0;

    // With the header accepted by LooksLikeTga, types 9 to 11 are the run-length forms of 1 to 3.
    bool Rle() const { return imageType >= 9; }
    int BaseType() const { return imageType & 7; } //!< 1 colour-mapped, 2 true colour, 3 grey
};

// Bytes 8 to 11, the image origin, are not read; d must hold at least kHeaderSize bytes.
TgaHeader ReadHeader(const unsigned char* d)
{
    TgaHeader h;
    h.idLength = d[0];
    h.colorMapType = d[1];
    h.imageType = d[2];
    h.mapFirst = static_cast<int>(Read16(d + 3));
    h.mapLength = static_cast<int>(Read16(d + 5));
    h.mapEntryBits = d[7];
    h.width = static_cast<int>(Read16(d + 12));
    h.height = static_cast<int>(Read16(d + 14));
    h.bits = d[16];
    h.descriptor = d[17];
    return h;
}

bool Fail(std::string& error, const std::string& why)
{
    error = "Failed to decode TGA image: " + why;
    return false;
}

//! One pixel of the given depth as ARGB; alphaBits says whether the data carries alpha.
std::uint32_t ToArgb(const unsigned char* p, int bits, int alphaBits)
{
    // Grey 0x40 at 8 bits gives 0xFF404040; at 24 and 32 bits the bytes lie in blue, green, red
    // order; at 16 bits bit 15 is all-or-nothing alpha only when alphaBits is nonzero.
    switch (bits)
    {
    case 8:
        return 0xFF000000u | (std::uint32_t(p[0]) * 0x010101u);
    case 15:
    case 16:
    {
        const std::uint32_t v = Read16(p);
        const std::uint32_t alpha = bits == 16 && alphaBits > 0 ? ((v & 0x8000) ? 255u : 0u) : 255u;
        return (alpha << 24) | (ExtractChannel(v, 0x7C00) << 16) | (ExtractChannel(v, 0x03E0) << 8) |
               ExtractChannel(v, 0x001F);
    }
    case 24:
        return 0xFF000000u | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[1]) << 8) | p[0];
    default:
    {
        const std::uint32_t alpha = alphaBits > 0 ? p[3] : 255u;
        return (alpha << 24) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[1]) << 8) | p[0];
    }
    }
}

bool ValidDepth(int bits)
{
    return bits == 8 || bits == 15 || bits == 16 || bits == 24 || bits == 32;
}

} // namespace

bool LooksLikeTga(const unsigned char* data, std::size_t size)
{
    if (size < kHeaderSize)
        return false;
    const TgaHeader h = ReadHeader(data);
    // Clearing bit 3 folds the run-length types onto their base, so type 10 is checked as 2.
    const int type = h.imageType & ~8;
    return h.colorMapType <= 1 && type >= 1 && type <= 3 && ValidDepth(h.bits) && h.width > 0 && h.height > 0 &&
           (type != 1 || h.colorMapType == 1);
}

bool DecodeTga(const unsigned char* data, std::size_t size, Image& image, std::string& error)
{
    if (!LooksLikeTga(data, size))
        return Fail(error, "bad header");
    const TgaHeader h = ReadHeader(data);
    if (!PrepareImage(image, h.width, h.height, "TGA", error))
        return false;
    std::size_t at = kHeaderSize + h.idLength;
    std::vector<std::uint32_t> palette;
    if (h.colorMapType == 1)
    {
        if (!ValidDepth(h.mapEntryBits) || h.mapEntryBits == 8)
            return Fail(error, "unsupported colour map depth " + std::to_string(h.mapEntryBits));
        const std::size_t entryBytes = static_cast<std::size_t>(h.mapEntryBits + 7) / 8;
        // Tests against the bytes left rather than adding to at, and tests at > size first, so the
        // subtraction cannot wrap.
        if (at > size || static_cast<std::size_t>(h.mapLength) * entryBytes > size - at)
            return Fail(error, "truncated colour map");
        for (int i = 0; i < h.mapLength; ++i)
            palette.push_back(ToArgb(data + at + i * entryBytes, h.mapEntryBits, h.mapEntryBits == 32 ? 8 : 1));
        at += static_cast<std::size_t>(h.mapLength) * entryBytes;
    }
    if (h.BaseType() == 1 && h.bits != 8)
        return Fail(error, "unsupported index depth " + std::to_string(h.bits));
    if (h.BaseType() == 3 && h.bits != 8)
        return Fail(error, "unsupported grey depth " + std::to_string(h.bits));

    const std::size_t pixelBytes = static_cast<std::size_t>(h.bits + 7) / 8;
    // The low four descriptor bits give the alpha bits per pixel; zero makes 16- and 32-bit pixels
    // opaque.
    const int alphaBits = h.descriptor & 0x0F;
    const std::size_t count = image.pixels.size();
    std::vector<std::uint32_t> decoded(count);
    auto convert = [&](const unsigned char* p, std::uint32_t& out)
    {
        if (h.BaseType() != 1)
        {
            out = ToArgb(p, h.bits, alphaBits);
            return true;
        }
        // With mapFirst 16 a byte of 20 picks palette entry 4; bytes below mapFirst or past the
        // map fail the decode.
        const int index = p[0] - h.mapFirst;
        if (index < 0 || index >= static_cast<int>(palette.size()))
            return false;
        out = palette[static_cast<std::size_t>(index)];
        return true;
    };
    for (std::size_t n = 0; n < count;)
    {
        std::size_t run = 1;
        bool repeat = false;
        if (h.Rle())
        {
            if (at >= size)
                return Fail(error, "truncated pixel data");
            // A packet byte of 0x83 repeats the one pixel after it 4 times; 0x03 is followed by 4
            // literal pixels. Uncompressed data reads as literal runs of 1.
            run = (data[at] & 0x7F) + 1u;
            repeat = (data[at] & 0x80) != 0;
            ++at;
            if (run > count - n)
                return Fail(error, "run passes the end of the image");
        }
        const std::size_t bytes = (repeat ? 1 : run) * pixelBytes;
        if (at > size || bytes > size - at)
            return Fail(error, "truncated pixel data");
        for (std::size_t i = 0; i < run; ++i, ++n)
            if (!convert(data + at + (repeat ? 0 : i * pixelBytes), decoded[n]))
                return Fail(error, "colour index outside the colour map");
        at += bytes;
    }
    const bool topDown = (h.descriptor & 0x20) != 0;
    const bool rightToLeft = (h.descriptor & 0x10) != 0;
    for (int y = 0; y < image.height; ++y)
    {
        // Bit 0x20 clear means bottom-up storage: with height 4, output row 0 comes from decoded
        // row 3; bit 0x10 mirrors columns the same way.
        const std::size_t source = static_cast<std::size_t>(topDown ? y : image.height - 1 - y) * image.width;
        for (int x = 0; x < image.width; ++x)
            image.pixels[static_cast<std::size_t>(y) * image.width + x] =
                decoded[source + (rightToLeft ? image.width - 1 - x : x)];
    }
    return true;
}

} // namespace image
} // namespace platform
