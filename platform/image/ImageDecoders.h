#pragma once

#include "platform/image/Image.h"

// One decoder per format; each checks its sizes against the data and the limits in Image.h.

namespace platform
{
namespace image
{

bool DecodePng(const unsigned char* data, std::size_t size, Image& image, std::string& error);
bool DecodeJpeg(const unsigned char* data, std::size_t size, Image& image, std::string& error);
bool DecodeBmp(const unsigned char* data, std::size_t size, Image& image, std::string& error);
bool DecodeTga(const unsigned char* data, std::size_t size, Image& image, std::string& error);
bool DecodeDds(const unsigned char* data, std::size_t size, Image& image, std::string& error);
bool LooksLikeTga(const unsigned char* data, std::size_t size);

//! Checks the size against the limits and sizes the pixel array; false with error otherwise.
bool PrepareImage(Image& image, long long width, long long height, const char* format, std::string& error);

inline std::uint32_t Read16(const unsigned char* p)
{
    return p[0] | (p[1] << 8);
}

inline std::uint32_t Read32(const unsigned char* p)
{
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}

//! Expands the bits of value under mask to 0..255; 0 for an empty mask.
std::uint32_t ExtractChannel(std::uint32_t value, std::uint32_t mask);

} // namespace image
} // namespace platform
