/*
 * Checks how oakColor packs its float channels into a 32-bit ARGB word, and its per-channel
 * arithmetic.
 */
#include "engine/oakColor.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
TEST(oakColor, GetHWColorTruncatesEachChannel)
{
    // Each channel is scaled by 255 and truncated: 0.5 gives 127.5, stored as 0x7F, and 0.999
    // gives 254.7, stored as 0xFE. A NaN channel packs to 0.
    const struct
    {
        oakColor color;
        DWORD expected;
    } cases[] = {
        {oakColor(1.0f, 1.0f, 1.0f, 1.0f), 0xFFFFFFFF},
        {oakColor(0.0f, 0.0f, 0.0f, 0.0f), 0x00000000},
        {oakColor(1.0f, 0.5f, 0.0f, 1.0f), 0xFFFF7F00},
        {oakColor(0.999f, 0.0f, 0.0f, 0.0f), 0x00FE0000},
        // Channels past the ends are clamped; alpha above 1 never spills into the sign bit or other channels.
        {oakColor(1.5f, -0.5f, 2.0f, 1.2f), 0xFFFF00FF},
        {oakColor(0.0f, 0.0f, 1.001f, -3.0f), 0x000000FF},
        {oakColor(std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f, 1.0f), 0xFF000000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.color.GetHWColor(), c.expected) << std::hex << c.expected;
}

TEST(oakColor, ChannelArithmetic)
{
    oakColor c(0.1f, 0.2f, 0.3f, 0.4f);
    c += oakColor(0.1f, 0.1f, 0.1f, 0.1f);
    // Red becomes (0.1 + 0.1) x 0.5 = 0.1 and alpha (0.4 + 0.1) x 0.5 = 0.25.
    const oakColor half = c * 0.5f;
    EXPECT_FLOAT_EQ(half.r, 0.1f);
    EXPECT_FLOAT_EQ(half.g, 0.15f);
    EXPECT_FLOAT_EQ(half.b, 0.2f);
    EXPECT_FLOAT_EQ(half.a, 0.25f);
    const oakColor none;
    EXPECT_EQ(none.GetHWColor(), 0u);
}
} // namespace
