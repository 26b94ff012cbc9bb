/*
 * Checks that a 1024 × 768 back buffer is fitted, centred and kept in proportion inside windows of
 * other sizes, and that points map out and back unchanged.
 */
#include "platform/sdl/Letterbox.h"

#include <gtest/gtest.h>

TEST(Letterbox, FitsAndMapsBothWays)
{
    const struct
    {
        int outerWidth, outerHeight;
        int x, y, width, height;
    } cases[] = {
        {1024, 768, 0, 0, 1024, 768},     // same size
        {1920, 1080, 240, 0, 1440, 1080}, // bars left and right
        {1024, 1024, 0, 128, 1024, 768},  // bars above and below
        {2048, 1536, 0, 0, 2048, 1536},   // twice the size
    };
    for (const auto& c : cases)
    {
        const platform::Letterbox box(1024, 768, c.outerWidth, c.outerHeight);
        EXPECT_EQ(box.X(), c.x);
        EXPECT_EQ(box.Y(), c.y);
        EXPECT_EQ(box.Width(), c.width);
        EXPECT_EQ(box.Height(), c.height);

        // Edge columns on the bottom row, 767, must survive the round trip with no rounding loss.
        for (const int backX : {0, 1, 511, 1023})
        {
            int outerX = 0;
            int outerY = 0;
            box.ToOuter(backX, 767, outerX, outerY);
            int back[2] = {};
            box.ToBackBuffer(outerX, outerY, back[0], back[1]);
            EXPECT_EQ(back[0], backX) << c.outerWidth;
            EXPECT_EQ(back[1], 767) << c.outerWidth;
        }
    }
    int x = 0;
    int y = 0;
    platform::Letterbox(1024, 768, 1920, 1080).ToBackBuffer(0, 0, x, y);
    // Outer (0, 0) lies in the 240-pixel bar, so it maps left of the back buffer.
    EXPECT_LT(x, 0); // on the left bar
}
