/*
 * Holds the helpers the decoders share and the public entry points. DecodeImage recognises the
 * format from its leading bytes and hands the data to one decoder, and EncodeBmp writes a 24-bit
 * BMP. PrepareImage is each decoder's size gate before any pixel is read. ExtractChannel turns
 * masked bits into 8-bit channels for BMP and DDS.
 */
#include "platform/image/Image.h"

#include "platform/image/ImageDecoders.h"

#include <cstring>

namespace platform
{
namespace image
{

bool PrepareImage(Image& image, long long width, long long height, const char* format, std::string& error)
{
    // The product is evaluated only once both sides are within kMaxImageSide, so it can't
    // overflow. Pixels start at 0, which is transparent black.
    if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide ||
        width * height > kMaxImagePixels)
    {
        error = std::string("Failed to decode ") + format + " image: bad size (" + std::to_string(width) + " x " +
                std::to_string(height) + ")";
        return false;
    }
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    image.pixels.assign(static_cast<std::size_t>(width * height), 0);
    return true;
}

std::uint32_t ExtractChannel(std::uint32_t value, std::uint32_t mask)
{
    if (mask == 0)
        return 0;
    int shift = 0;
    // Shifts down to the mask's lowest set bit. The mask is nonzero here, so the loop ends.
    while (((mask >> shift) & 1) == 0)
        ++shift;
    const std::uint32_t max = mask >> shift;
    const std::uint32_t bits = (value & mask) >> shift;
    // Scales 0..max to 0..255 with rounding. Example: mask 0x7C00 gives max 31, and a field of 16
    // becomes (4080 + 15) / 31 = 132.
    return static_cast<std::uint32_t>((static_cast<std::uint64_t>(bits) * 255 + max / 2) / max);
}

} // namespace image

bool IsDds(const void* data, std::size_t size)
{
    return data && size >= 4 && std::memcmp(data, "DDS ", 4) == 0;
}

bool DecodeImage(const void* data, std::size_t size, Image& image, std::string& error)
{
    // Cleared first and again on failure, so a decoder that fails partway leaves an empty image.
    image = Image{};
    const auto* bytes = static_cast<const unsigned char*>(data);
    bool decoded = false;
    // Formats are recognised by signature. TGA has none, so it is tried only after every signature
    // test fails.
    if (!bytes || size < 4)
        error = "Failed to decode image: no data or too short (" + std::to_string(size) + " bytes)";
    else if (std::memcmp(bytes, "\x89PNG", 4) == 0)
        decoded = image::DecodePng(bytes, size, image, error);
    else if (bytes[0] == 0xFF && bytes[1] == 0xD8)
        decoded = image::DecodeJpeg(bytes, size, image, error);
    else if (bytes[0] == 'B' && bytes[1] == 'M')
        decoded = image::DecodeBmp(bytes, size, image, error);
    else if (IsDds(bytes, size))
        decoded = image::DecodeDds(bytes, size, image, error);
    else if (image::LooksLikeTga(bytes, size))
        decoded = image::DecodeTga(bytes, size, image, error);
    else
        error = "Failed to decode image: unknown format";
    if (!decoded)
        image = Image{};
    return decoded;
}

std::vector<unsigned char> EncodeBmp(const Image& image)
{
    // Rows are padded to 4 bytes; example: width 10 gives 30 bytes, rounded up to 32.
    const std::uint32_t stride = (static_cast<std::uint32_t>(image.width) * 3 + 3) & ~3u;
    const std::uint32_t dataSize = stride * static_cast<std::uint32_t>(image.height);
    std::vector<unsigned char> file(54 + dataSize, 0);
    auto put16 = [&](std::size_t at, std::uint32_t v)
    {
        file[at] = v & 0xFF;
        file[at + 1] = (v >> 8) & 0xFF;
    };
    auto put32 = [&](std::size_t at, std::uint32_t v)
    {
        put16(at, v & 0xFFFF);
        put16(at + 2, v >> 16);
    };
    file[0] = 'B';
    file[1] = 'M';
    put32(2, static_cast<std::uint32_t>(file.size()));
    // 54 is the 14-byte file header plus the 40-byte info header. Fields left unset stay 0, which
    // means no compression.
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<std::uint32_t>(image.width));
    put32(22, static_cast<std::uint32_t>(image.height));
    put16(26, 1);
    put16(28, 24);
    put32(34, dataSize);
    for (int y = 0; y < image.height; ++y)
    {
        // A positive height marks the file as bottom-up, so image row y is written to file row
        // height - 1 - y.
        unsigned char* row = &file[54 + stride * static_cast<std::uint32_t>(image.height - 1 - y)];
        for (int x = 0; x < image.width; ++x)
        {
            const std::uint32_t p = image.pixels[static_cast<std::size_t>(y) * image.width + x];
            row[3 * x] = p & 0xFF;
            row[3 * x + 1] = (p >> 8) & 0xFF;
            row[3 * x + 2] = (p >> 16) & 0xFF;
        }
    }
    return file;
}

} // namespace platform
