#pragma once

#include "platform/image/Image.h"

#include <cstdio>
#include <cstdint>
#include <vector>

#include <jpeglib.h>
#include <png.h>

// Tiny images of every format the decoders read, made in memory so the tests need no files.

namespace image_fixtures
{

using Bytes = std::vector<unsigned char>;

//! 2 x 2 ARGB: red, green / blue, half-transparent white.
inline platform::Image Sample()
{
    platform::Image image;
    image.width = 2;
    image.height = 2;
    image.pixels = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0x80FFFFFF};
    return image;
}

inline void Put16(Bytes& b, std::size_t at, std::uint32_t v)
{
    b[at] = v & 0xFF;
    b[at + 1] = (v >> 8) & 0xFF;
}

inline void Put32(Bytes& b, std::size_t at, std::uint32_t v)
{
    Put16(b, at, v & 0xFFFF);
    Put16(b, at + 2, v >> 16);
}

inline Bytes Png(const platform::Image& image)
{
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_BGRA;
    png_alloc_size_t size = 0;
    png_image_write_to_memory(&png, nullptr, &size, 0, image.pixels.data(), 0, nullptr);
    Bytes out(size);
    png_image_write_to_memory(&png, out.data(), &size, 0, image.pixels.data(), 0, nullptr);
    out.resize(size);
    return out;
}

//! An 8 x 8 JPEG of one colour (quality 100, so the colour comes back within a step or two).
inline Bytes Jpeg(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = 8;
    info.image_height = 8;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
    jpeg_start_compress(&info, TRUE);
    unsigned char row[24];
    for (int x = 0; x < 8; ++x)
    {
        row[3 * x] = r;
        row[3 * x + 1] = g;
        row[3 * x + 2] = b;
    }
    JSAMPROW rows[1] = {row};
    while (info.next_scanline < 8)
        jpeg_write_scanlines(&info, rows, 1);
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    Bytes out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

//! A 32-bit top-down BMP with an alpha mask (BI_BITFIELDS, 56-byte header).
inline Bytes Bmp32(const platform::Image& image)
{
    const std::size_t data = 14 + 56;
    Bytes b(data + image.pixels.size() * 4, 0);
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 2, static_cast<std::uint32_t>(b.size()));
    Put32(b, 10, static_cast<std::uint32_t>(data));
    Put32(b, 14, 56);
    Put32(b, 18, static_cast<std::uint32_t>(image.width));
    Put32(b, 22, static_cast<std::uint32_t>(-image.height));
    Put16(b, 26, 1);
    Put16(b, 28, 32);
    Put32(b, 30, 3);
    Put32(b, 54, 0x00FF0000);
    Put32(b, 58, 0x0000FF00);
    Put32(b, 62, 0x000000FF);
    Put32(b, 66, 0xFF000000);
    for (std::size_t i = 0; i < image.pixels.size(); ++i)
        Put32(b, data + 4 * i, image.pixels[i]);
    return b;
}

//! An 8-bit palette BMP, bottom-up: 2 x 2 with palette entries 0..3 = red, green, blue, white.
inline Bytes Bmp8()
{
    const std::size_t data = 14 + 40 + 4 * 4;
    Bytes b(data + 2 * 4, 0);
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 10, static_cast<std::uint32_t>(data));
    Put32(b, 14, 40);
    Put32(b, 18, 2);
    Put32(b, 22, 2);
    Put16(b, 26, 1);
    Put16(b, 28, 8);
    Put32(b, 46, 4);
    const std::uint32_t palette[4] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0x00FFFFFF};
    for (int i = 0; i < 4; ++i)
        Put32(b, 54 + 4 * i, palette[i]);
    // Bottom row first: blue, white; then red, green.
    b[data] = 2;
    b[data + 1] = 3;
    b[data + 4] = 0;
    b[data + 5] = 1;
    return b;
}

//! A TGA: 32-bit true colour (alpha bits 8) bottom-up, optionally run-length encoded.
inline Bytes Tga(const platform::Image& image, bool rle)
{
    Bytes b(18, 0);
    b[2] = rle ? 10 : 2;
    Put16(b, 12, static_cast<std::uint32_t>(image.width));
    Put16(b, 14, static_cast<std::uint32_t>(image.height));
    b[16] = 32;
    b[17] = 8;
    for (int y = image.height - 1; y >= 0; --y)
        for (int x = 0; x < image.width; ++x)
        {
            if (rle)
                b.push_back(0); // a raw packet of one pixel
            const std::uint32_t p = image.pixels[static_cast<std::size_t>(y) * image.width + x];
            for (int k = 0; k < 4; ++k)
                b.push_back((p >> (8 * k)) & 0xFF);
        }
    return b;
}

inline Bytes DdsHeader(int width, int height, std::uint32_t formatFlags, const char* fourCC, int bits,
                       const std::uint32_t masks[4])
{
    Bytes b(128, 0);
    b[0] = 'D';
    b[1] = 'D';
    b[2] = 'S';
    b[3] = ' ';
    Put32(b, 4, 124);
    Put32(b, 12, static_cast<std::uint32_t>(height));
    Put32(b, 16, static_cast<std::uint32_t>(width));
    Put32(b, 76, 32);
    Put32(b, 80, formatFlags);
    if (fourCC)
        for (int i = 0; i < 4; ++i)
            b[84 + i] = static_cast<unsigned char>(fourCC[i]);
    Put32(b, 88, static_cast<std::uint32_t>(bits));
    for (int i = 0; i < 4 && masks; ++i)
        Put32(b, 92 + 4 * i, masks[i]);
    return b;
}

//! Uncompressed A8R8G8B8 DDS of the image.
inline Bytes DdsArgb(const platform::Image& image)
{
    const std::uint32_t masks[4] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
    Bytes b = DdsHeader(image.width, image.height, 0x41, nullptr, 32, masks);
    for (std::uint32_t p : image.pixels)
        for (int k = 0; k < 4; ++k)
            b.push_back((p >> (8 * k)) & 0xFF);
    return b;
}

//! A 4 x 4 DXT1 block: colour 0 pure red, colour 1 pure blue, first row red, the rest blue.
inline Bytes Dxt1()
{
    Bytes b = DdsHeader(4, 4, 0x4, "DXT1", 0, nullptr);
    const unsigned char block[8] = {0x00, 0xF8, 0x1F, 0x00, 0x00, 0x55, 0x55, 0x55};
    b.insert(b.end(), block, block + 8);
    return b;
}

//! A 4 x 4 DXT5 block: white colour, alpha 0 on the first texel and 255 on the rest.
inline Bytes Dxt5()
{
    Bytes b = DdsHeader(4, 4, 0x4, "DXT5", 0, nullptr);
    // Alpha endpoints 0 and 255, indices: texel 0 uses 0, the rest use 1 (255).
    unsigned char alpha[8] = {0, 255, 0, 0, 0, 0, 0, 0};
    std::uint64_t bits = 0;
    for (int i = 1; i < 16; ++i)
        bits |= std::uint64_t(1) << (3 * i);
    for (int i = 0; i < 6; ++i)
        alpha[2 + i] = (bits >> (8 * i)) & 0xFF;
    const unsigned char color[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0};
    b.insert(b.end(), alpha, alpha + 8);
    b.insert(b.end(), color, color + 8);
    return b;
}

} // namespace image_fixtures
