/*
 * Backs the drawing surface with a plain pixel vector sized by CreateDIBSection and fills
 * rectangles in it, clipped to its bounds.
 */
#include "platform/flash/DeviceContext.h"

#include <algorithm>

namespace platform
{
namespace com
{

bool DeviceContext::CreateDIBSection(int width, int height)
{
    if (width < 1 || height < 1)
    {
        m_width = m_height = 0;
        m_pixels.clear();
        return false;
    }
    m_width = width;
    m_height = height;
    m_pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    return true;
}

void DeviceContext::FillRect(const RECT& rect, std::uint32_t colour)
{
    // Right and bottom are exclusive: {0, 0, 2, 1} fills two pixels of the top row. A rectangle
    // wholly outside leaves top at or past bottom, or a width of 0, and fills nothing.
    const int left = std::max(0, static_cast<int>(rect.left));
    const int top = std::max(0, static_cast<int>(rect.top));
    const int right = std::min(m_width, static_cast<int>(rect.right));
    const int bottom = std::min(m_height, static_cast<int>(rect.bottom));
    for (int y = top; y < bottom; ++y)
        std::fill_n(m_pixels.begin() + static_cast<std::ptrdiff_t>(y) * m_width + left, std::max(0, right - left),
                    colour);
}

} // namespace com
} // namespace platform
