/*
 * Checks FramePacer::ExtraDelay: the first call with (16, 3) adds nothing; after 500 calls of (40,
 * 16) it returns 24; after 500 more of (40, 50) it returns 0.
 */
#include "engine/FramePacer.h"

#include <gtest/gtest.h>

namespace
{

TEST(FramePacerTest, NoExtraWaitBeforeTheAverageReachesAMillisecond)
{
    FramePacer pacer;
    EXPECT_EQ(pacer.ExtraDelay(16, 3), 0u) << "the average starts at 0 and moves by 5%";
}

TEST(FramePacerTest, SettlesOnAWholeNumberOfFramesPerSecond)
{
    FramePacer pacer;
    std::uint32_t extra = 0;
    for (int i = 0; i < 500; ++i)
        extra = pacer.ExtraDelay(40, 16);
    EXPECT_EQ(extra, 24u) << "40 ms frames fit a second 25 times";
    for (int i = 0; i < 500; ++i)
        extra = pacer.ExtraDelay(40, 50);
    EXPECT_EQ(extra, 0u) << "never below the cap's own length";
}

} // namespace
