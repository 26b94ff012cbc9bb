/*
 * Checks VirtualAudioDevice's clock and its Newest registry. Advance takes milliseconds and mixes
 * the matching number of 44100 Hz stereo frames. Fractions of a frame carry over, so repeated
 * short calls don't drift. Newest returns the most recent device still alive.
 */
#include "platform/audio/VirtualAudioDevice.h"

#include <gtest/gtest.h>

using platform::audio::Ref;
using platform::audio::VirtualAudioDevice;

TEST(VirtualAudioDeviceTest, MixesOnlyWhenAdvancedAndNeverDrifts)
{
    Ref<VirtualAudioDevice> device(new VirtualAudioDevice);
    EXPECT_EQ(device->SampleRate(), 44100);
    EXPECT_EQ(device->FramesMixed(), 0);
    // 10 ms at 44100 Hz is 441 frames, or 882 samples.
    EXPECT_EQ(device->Advance(10).size(), 441u * 2);
    // 1 ms is 44.1 frames: the tenths add up instead of being lost.
    std::size_t frames = 0;
    for (int i = 0; i < 10; ++i)
        frames += device->Advance(1).size() / 2;
    EXPECT_EQ(frames, 441u);
    // 882 frames: 441 from the 10 ms call and 441 from the ten 1 ms calls.
    EXPECT_EQ(device->FramesMixed(), 882);
    // Zero or negative milliseconds mix nothing.
    EXPECT_TRUE(device->Advance(0).empty());
    EXPECT_TRUE(device->Advance(-5).empty());
    EXPECT_EQ(device->AdvanceFrames(7).size(), 14u);
}

TEST(VirtualAudioDeviceTest, NewestIsTheLastOneStillAlive)
{
    EXPECT_EQ(VirtualAudioDevice::Newest(), nullptr);
    Ref<VirtualAudioDevice> first(new VirtualAudioDevice);
    {
        Ref<VirtualAudioDevice> probe(new VirtualAudioDevice);
        EXPECT_EQ(VirtualAudioDevice::Newest(), probe.get());
    }
    // After the newer device is released, the older one that is still alive is Newest again.
    EXPECT_EQ(VirtualAudioDevice::Newest(), first.get());
    first.reset();
    EXPECT_EQ(VirtualAudioDevice::Newest(), nullptr);
}
