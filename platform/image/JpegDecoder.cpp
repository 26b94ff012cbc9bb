/*
 * Decodes JPEG data in memory through libjpeg into the top-first ARGB Image, one scanline at a
 * time. ErrorManager and OnError replace libjpeg's exit on error with a longjmp back into
 * DecodeJpeg. DecodeJpeg then copies the formatted message into error and destroys the
 * decompressor. Greyscale output is widened to three equal channels, and CMYK or YCCK input is
 * refused.
 */
#include "platform/image/ImageDecoders.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>
#include <jerror.h>

namespace platform
{
namespace image
{
namespace
{

struct ErrorManager
{
    // base must stay the first member, because OnError casts the library's err pointer back to
    // ErrorManager.
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void OnError(j_common_ptr info)
{
    auto* manager = reinterpret_cast<ErrorManager*>(info->err);
    info->err->format_message(info, manager->message);
    std::longjmp(manager->jump, 1);
}

// libjpeg only warns about data that ends early and fills the rest with grey; a truncated file is an error.
void OnMessage(j_common_ptr info, int level)
{
    // Negative levels are warnings. Every other message, including any other warning, is dropped
    // without output.
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF)
        OnError(info);
}

} // namespace

bool DecodeJpeg(const unsigned char* data, std::size_t size, Image& image, std::string& error)
{
    jpeg_decompress_struct info{};
    ErrorManager manager{};
    info.err = jpeg_std_error(&manager.base);
    manager.base.error_exit = OnError;
    manager.base.emit_message = OnMessage;
    // Everything below that can fail jumps back here; nothing with a destructor lives across the jump.
    if (setjmp(manager.jump))
    {
        error = std::string("Failed to decode JPEG image: ") + manager.message;
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    if (info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK)
    {
        error = "Failed to decode JPEG image: CMYK images are not supported";
        jpeg_destroy_decompress(&info);
        return false;
    }
    const bool grey = info.num_components == 1;
    info.out_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    if (!PrepareImage(image, info.image_width, info.image_height, "JPEG", error))
    {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_start_decompress(&info);
    // One output row, which libjpeg frees with the image pool at finish or destroy.
    JSAMPARRAY row = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                               info.output_width * info.output_components, 1);
    while (info.output_scanline < info.output_height)
    {
        // The row pointer is taken before reading, since jpeg_read_scanlines advances
        // output_scanline.
        std::uint32_t* out = &image.pixels[static_cast<std::size_t>(info.output_scanline) * image.width];
        jpeg_read_scanlines(&info, row, 1);
        const JSAMPLE* in = row[0];
        for (int x = 0; x < image.width; ++x, in += info.output_components)
        {
            const std::uint32_t r = in[0];
            // Grey output has one component per pixel, and it is copied to all three channels.
            const std::uint32_t g = grey ? in[0] : in[1];
            const std::uint32_t b = grey ? in[0] : in[2];
            out[x] = 0xFF000000u | (r << 16) | (g << 8) | b;
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

} // namespace image
} // namespace platform
