/*
 * Decodes a PNG held in memory with libpng's simplified API: the first read fills in the size,
 * PrepareImage sets up the image from it, and the second read writes the pixels straight into
 * image.pixels.
 */
#include "platform/image/ImageDecoders.h"

#include <png.h>

namespace platform
{
namespace image
{

bool DecodePng(const unsigned char* data, std::size_t size, Image& image, std::string& error)
{
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, data, size))
    {
        error = std::string("Failed to decode PNG image: ") + png.message;
        return false;
    }
    if (!PrepareImage(image, png.width, png.height, "PNG", error))
    {
        png_image_free(&png);
        return false;
    }
    // BGRA bytes are ARGB 32-bit words on a little-endian machine.
    png.format = PNG_FORMAT_BGRA;
    // Row stride 0 asks libpng for packed rows of width times four bytes.
    if (!png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr))
    {
        error = std::string("Failed to decode PNG image: ") + png.message;
        png_image_free(&png);
        return false;
    }
    return true;
}

} // namespace image
} // namespace platform
