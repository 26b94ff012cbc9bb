#pragma once

// jpeglib.h needs FILE and size_t declared before it.
#include <cstdio>

#include <jpeglib.h>
#include <png.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Small image files written at test time, so the texture tests can say exactly which pixels a file holds.

namespace image_files
{

using PixelFunction = std::function<std::uint32_t(int x, int y)>; //!< ARGB

//! An RGBA PNG file of w x h pixels.
inline bool WritePng(const std::string& path, int w, int h, const PixelFunction& pixel)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(static_cast<std::size_t>(w) * 4);
    for (int y = 0; y < h; ++y)
    {
        for (int x = 0; x < w; ++x)
        {
            const std::uint32_t argb = pixel(x, y);
            row[x * 4 + 0] = static_cast<png_byte>(argb >> 16);
            row[x * 4 + 1] = static_cast<png_byte>(argb >> 8);
            row[x * 4 + 2] = static_cast<png_byte>(argb);
            row[x * 4 + 3] = static_cast<png_byte>(argb >> 24);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0;
}

//! A colour JPEG file of w x h pixels at the best quality; alpha is dropped. Flat 8 x 8 blocks come back
//! nearly exact.
inline bool WriteJpeg(const std::string& path, int w, int h, const PixelFunction& pixel)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    jpeg_compress_struct jpeg;
    jpeg_error_mgr errors;
    jpeg.err = jpeg_std_error(&errors);
    jpeg_create_compress(&jpeg);
    jpeg_stdio_dest(&jpeg, file);
    jpeg.image_width = static_cast<JDIMENSION>(w);
    jpeg.image_height = static_cast<JDIMENSION>(h);
    jpeg.input_components = 3;
    jpeg.in_color_space = JCS_RGB;
    jpeg_set_defaults(&jpeg);
    jpeg_set_quality(&jpeg, 100, TRUE);
    jpeg_start_compress(&jpeg, TRUE);
    std::vector<JSAMPLE> row(static_cast<std::size_t>(w) * 3);
    for (int y = 0; y < h; ++y)
    {
        for (int x = 0; x < w; ++x)
        {
            const std::uint32_t argb = pixel(x, y);
            row[x * 3 + 0] = static_cast<JSAMPLE>(argb >> 16);
            row[x * 3 + 1] = static_cast<JSAMPLE>(argb >> 8);
            row[x * 3 + 2] = static_cast<JSAMPLE>(argb);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&jpeg, rows, 1);
    }
    jpeg_finish_compress(&jpeg);
    jpeg_destroy_compress(&jpeg);
    return std::fclose(file) == 0;
}

} // namespace image_files
