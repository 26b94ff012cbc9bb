/*
 * Decodes uncompressed BMP/DIB data at 1, 4, 8, 16, 24 or 32 bits per pixel, with or without
 * bit-field masks, into the top-first ARGB Image. ReadLayout parses the core or info header into a
 * BmpLayout and fills default masks. ReadPalette expands the colour table for depths up to 8.
 * DecodeBmp checks the pixel array against the data size before it reads any row. Each failure
 * goes through Fail, which sets error with a BMP prefix and returns false.
 */
#include "platform/image/ImageDecoders.h"

namespace platform
{
namespace image
{
namespace
{

constexpr std::uint32_t kRgb = 0;
constexpr std::uint32_t kBitFields = 3;
constexpr std::uint32_t kAlphaBitFields = 6;

// Header facts gathered by ReadLayout for ReadPalette and DecodeBmp. paletteOffset is absolute in
// the file, and paletteEntrySize is 3 for the 12-byte core header and 4 otherwise.
struct BmpLayout
{
    long long width = 0;
    long long height = 0; //!< positive
    bool topDown = false;
    int bits = 0;
    std::uint32_t compression = kRgb;
    std::uint32_t masks[4] = {0, 0, 0, 0}; //!< red, green, blue, alpha
    std::size_t paletteOffset = 0;
    int paletteEntrySize = 4;
    std::uint32_t paletteCount = 0;
};

bool Fail(std::string& error, const std::string& why)
{
    error = "Failed to decode BMP image: " + why;
    return false;
}

bool ReadLayout(const unsigned char* data, std::size_t size, BmpLayout& layout, std::string& error)
{
    // 26 bytes cover the 14-byte file header plus the first 12 bytes of any accepted info header,
    // so headerSize and the core fields can be read.
    if (size < 26)
        return Fail(error, "truncated header");
    const std::uint32_t headerSize = Read32(data + 14);
    // 12 is the core header; 40 up to 124 are the info header and its extensions.
    if (headerSize != 12 && (headerSize < 40 || headerSize > 124))
        return Fail(error, "unknown header size " + std::to_string(headerSize));
    if (size < 14 + static_cast<std::size_t>(headerSize))
        return Fail(error, "truncated header");
    const unsigned char* h = data + 14;
    layout.paletteOffset = 14 + headerSize;
    if (headerSize == 12)
    {
        // The core header stores 16-bit unsigned sizes, so the height can't be negative there.
        layout.width = Read16(h + 4);
        layout.height = Read16(h + 6);
        layout.bits = static_cast<int>(Read16(h + 10));
        layout.paletteEntrySize = 3;
    }
    else
    {
        // Sizes here are signed 32-bit, and a negative height means rows are stored top first.
        layout.width = static_cast<std::int32_t>(Read32(h + 4));
        layout.height = static_cast<std::int32_t>(Read32(h + 8));
        layout.bits = static_cast<int>(Read16(h + 14));
        layout.compression = Read32(h + 16);
        layout.paletteCount = Read32(h + 32);
        if (layout.compression == kBitFields || layout.compression == kAlphaBitFields)
        {
            // Masks follow a 40-byte header, or sit inside the larger ones.
            const int count = layout.compression == kAlphaBitFields || headerSize >= 56 ? 4 : 3;
            // Requires the data to reach past the masks read at offset 40 of the info header:
            // three masks, or four with alpha.
            if (size < 14 + 40 + 4 * static_cast<std::size_t>(count))
                return Fail(error, "truncated colour masks");
            for (int i = 0; i < count; ++i)
                layout.masks[i] = Read32(h + 40 + 4 * i);
            // Only with a bare 40-byte header do the masks sit between the header and the palette,
            // which pushes the palette past them.
            if (headerSize == 40)
                layout.paletteOffset += 4 * count;
        }
    }
    if (layout.height < 0)
    {
        layout.topDown = true;
        layout.height = -layout.height;
    }
    if (layout.compression != kRgb && layout.compression != kBitFields && layout.compression != kAlphaBitFields)
        return Fail(error, "unsupported compression " + std::to_string(layout.compression));
    switch (layout.bits)
    {
    case 1:
    case 4:
    case 8:
    case 24:
        return true;
    case 16:
        if (layout.compression == kRgb)
        {
            // Without bit fields, 16-bit pixels are 5-5-5 with the top bit unused, and 32-bit
            // pixels are 8-8-8 with the top byte unused. The alpha mask stays 0, so MaskedPixel
            // makes these pixels opaque.
            layout.masks[0] = 0x7C00;
            layout.masks[1] = 0x03E0;
            layout.masks[2] = 0x001F;
        }
        return true;
    case 32:
        if (layout.compression == kRgb)
        {
            layout.masks[0] = 0x00FF0000;
            layout.masks[1] = 0x0000FF00;
            layout.masks[2] = 0x000000FF;
        }
        return true;
    default:
        return Fail(error, "unsupported bit depth " + std::to_string(layout.bits));
    }
}

bool ReadPalette(const unsigned char* data, std::size_t size, const BmpLayout& layout,
                 std::vector<std::uint32_t>& palette, std::string& error)
{
    // Example: 4 bits gives 16 entries, and a stored count of 0 or of more than that means the
    // full table.
    const std::uint32_t maxEntries = 1u << layout.bits;
    const std::uint32_t count =
        layout.paletteCount == 0 || layout.paletteCount > maxEntries ? maxEntries : layout.paletteCount;
    if (layout.paletteOffset + static_cast<std::size_t>(count) * layout.paletteEntrySize > size)
        return Fail(error, "truncated palette");
    // Entries beyond the stored count stay opaque black, so any index in range has a colour.
    palette.assign(maxEntries, 0xFF000000u);
    for (std::uint32_t i = 0; i < count; ++i)
    {
        const unsigned char* e = data + layout.paletteOffset + static_cast<std::size_t>(i) * layout.paletteEntrySize;
        // Entries are stored blue, green, red. Any fourth byte is ignored and alpha is set to 255.
        palette[i] = 0xFF000000u | (std::uint32_t(e[2]) << 16) | (std::uint32_t(e[1]) << 8) | e[0];
    }
    return true;
}

std::uint32_t MaskedPixel(std::uint32_t value, const std::uint32_t masks[4])
{
    const std::uint32_t alpha = masks[3] ? ExtractChannel(value, masks[3]) : 255;
    return (alpha << 24) | (ExtractChannel(value, masks[0]) << 16) | (ExtractChannel(value, masks[1]) << 8) |
           ExtractChannel(value, masks[2]);
}

} // namespace

bool DecodeBmp(const unsigned char* data, std::size_t size, Image& image, std::string& error)
{
    BmpLayout layout;
    if (!ReadLayout(data, size, layout, error))
        return false;
    if (!PrepareImage(image, layout.width, layout.height, "BMP", error))
        return false;
    std::vector<std::uint32_t> palette;
    if (layout.bits <= 8 && !ReadPalette(data, size, layout, palette, error))
        return false;
    const std::size_t offset = Read32(data + 10);
    // Rows are padded to a multiple of 4 bytes. Example: width 10 at 24 bits gives (240 + 31) / 32
    // * 4 = 32 bytes.
    const std::size_t stride = ((static_cast<std::size_t>(layout.width) * layout.bits + 31) / 32) * 4;
    // The comparison against size - offset can't wrap, because offset is first checked to be at
    // most size.
    if (offset > size || stride * static_cast<std::size_t>(layout.height) > size - offset)
        return Fail(error, "truncated pixel data");
    for (int y = 0; y < image.height; ++y)
    {
        const unsigned char* row =
            data + offset + stride * static_cast<std::size_t>(layout.topDown ? y : image.height - 1 - y);
        std::uint32_t* out = &image.pixels[static_cast<std::size_t>(y) * image.width];
        for (int x = 0; x < image.width; ++x)
        {
            switch (layout.bits)
            {
            case 1:
                // The leftmost pixel is in the most significant bit. At 4 bits it is the high
                // nibble.
                out[x] = palette[(row[x / 8] >> (7 - x % 8)) & 1];
                break;
            case 4:
                out[x] = palette[(row[x / 2] >> (x % 2 ? 0 : 4)) & 0xF];
                break;
            case 8:
                out[x] = palette[row[x]];
                break;
            case 16:
                out[x] = MaskedPixel(Read16(row + 2 * x), layout.masks);
                break;
            case 24:
                out[x] = 0xFF000000u | (std::uint32_t(row[3 * x + 2]) << 16) | (std::uint32_t(row[3 * x + 1]) << 8) |
                         row[3 * x];
                break;
            default:
                // Only 32 bits reaches here, because ReadLayout accepts no other depth.
                out[x] = MaskedPixel(Read32(row + 4 * x), layout.masks);
                break;
            }
        }
    }
    return true;
}

} // namespace image
} // namespace platform
