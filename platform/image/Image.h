#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Image files in memory become 32-bit ARGB pixels (alpha in the top byte), rows top first, at the size the
// file gives. Formats: PNG, JPEG, BMP/DIB, TGA and DDS (uncompressed, DXT1 to DXT5).

namespace platform
{

struct Image
{
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels; //!< width * height, rows top first
};

//! Largest side and pixel count a decoder accepts; bigger images are refused before any pixel is read.
constexpr int kMaxImageSide = 16384;
constexpr long long kMaxImagePixels = 64LL * 1024 * 1024;

//! Decodes data of the given size; on failure returns false and says why in error (image left empty).
[[nodiscard]] bool DecodeImage(const void* data, std::size_t size, Image& image, std::string& error);

//! Whether the data begins with the DDS signature.
bool IsDds(const void* data, std::size_t size);

//! A 24-bit bottom-up BMP file of the image (alpha dropped).
std::vector<unsigned char> EncodeBmp(const Image& image);

} // namespace platform
