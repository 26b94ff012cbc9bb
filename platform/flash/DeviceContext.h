#pragma once

#include "platform/flash/Com.h"

#include <cstdint>
#include <vector>

namespace platform
{
namespace com
{

//! A memory drawing surface in place of a memory device context with a DIB section selected into it: width x
//! height pixels of 32 bits, top row first, each pixel's bytes B, G, R, A in memory (an ARGB word on this machine).
class DeviceContext
{
public:
    //! An empty surface (0 x 0) until CreateDIBSection.
    DeviceContext() = default;

    //! Gives the surface width x height pixels, all 0; false (and an empty surface) for a size below 1.
    bool CreateDIBSection(int width, int height);
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    //! Null for an empty surface.
    std::uint32_t* Pixels() { return m_pixels.empty() ? nullptr : m_pixels.data(); }
    const std::uint32_t* Pixels() const { return m_pixels.empty() ? nullptr : m_pixels.data(); }

    //! Fills the part of rect inside the surface with colour (0xAARRGGBB).
    void FillRect(const RECT& rect, std::uint32_t colour);

    // Text drawing state a control may read; nothing here draws text.
    COLORREF backgroundColour = 0xFFFFFF;
    bool transparentBackground = false;

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint32_t> m_pixels;
};

using HDC = DeviceContext*;

} // namespace com
} // namespace platform
