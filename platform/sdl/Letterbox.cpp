/*
 * Fits a back buffer into an outer area at the largest size that keeps its aspect ratio, centres
 * it, and converts points both ways between outer and back-buffer coordinates. The constructor
 * fixes the picture rectangle once, and both conversions only read it.
 */
#include "platform/sdl/Letterbox.h"

#include <cmath>

namespace platform
{
namespace
{

// Rounds down rather than toward zero, so a point in the left or top bar maps to a negative back
// coordinate: -1 times 640/1440 gives -1, not 0.
int Scale(int value, int to, int from)
{
    return static_cast<int>(std::floor(static_cast<double>(value) * to / from));
}

} // namespace

Letterbox::Letterbox(int backWidth, int backHeight, int outerWidth, int outerHeight)
    : m_backWidth(backWidth > 0 ? backWidth : 1), m_backHeight(backHeight > 0 ? backHeight : 1), m_width(m_backWidth),
      m_height(m_backHeight)
{
    if (outerWidth <= 0 || outerHeight <= 0)
        return;
    // Compare outerWidth / backWidth with outerHeight / backHeight without rounding.
    if (static_cast<long long>(outerWidth) * m_backHeight <= static_cast<long long>(outerHeight) * m_backWidth)
    {
        m_width = outerWidth;
        m_height = static_cast<int>(static_cast<long long>(outerWidth) * m_backHeight / m_backWidth);
    }
    else
    {
        // Height limits the picture: 640x480 in 1920x1080 gives 1080 high, 1440 wide and X 240.
        m_height = outerHeight;
        m_width = static_cast<int>(static_cast<long long>(outerHeight) * m_backWidth / m_backHeight);
    }
    if (m_width < 1)
        m_width = 1;
    if (m_height < 1)
        m_height = 1;
    m_x = (outerWidth - m_width) / 2;
    m_y = (outerHeight - m_height) / 2;
}

void Letterbox::ToBackBuffer(int outerX, int outerY, int& backX, int& backY) const
{
    backX = Scale(outerX - m_x, m_backWidth, m_width);
    backY = Scale(outerY - m_y, m_backHeight, m_height);
}

void Letterbox::ToOuter(int backX, int backY, int& outerX, int& outerY) const
{
    // The centre of the outer pixels that show back-buffer pixel (backX, backY).
    outerX = m_x + Scale(2 * backX + 1, m_width, 2 * m_backWidth);
    outerY = m_y + Scale(2 * backY + 1, m_height, 2 * m_backHeight);
}

} // namespace platform
