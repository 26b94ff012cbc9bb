#pragma once

// The back buffer scaled as large as it fits into a window of another size, keeping its aspect ratio and
// centred, with bars on the sides that do not fit; and the mapping of points between the two.

namespace platform
{

class Letterbox
{
public:
    //! Back-buffer size and outer (window) size, both in the units the points will use.
    Letterbox(int backWidth, int backHeight, int outerWidth, int outerHeight);

    int X() const { return m_x; } //!< left edge of the picture in the window
    int Y() const { return m_y; } //!< top edge (equal to the bottom bar, give or take a pixel)
    int Width() const { return m_width; }
    int Height() const { return m_height; }

    void ToBackBuffer(int outerX, int outerY, int& backX, int& backY) const;
    void ToOuter(int backX, int backY, int& outerX, int& outerY) const;

private:
    int m_backWidth;
    int m_backHeight;
    int m_x = 0;
    int m_y = 0;
    int m_width;
    int m_height;
};

} // namespace platform
