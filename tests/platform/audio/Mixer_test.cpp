/*
 * Checks how VirtualAudioDevice mixes several OutputStreams: the samples of playing streams add up
 * per channel, and the sum clips to the int16 range. OpenConstant writes a 100-frame stereo WAV in
 * which every frame is the same left/right pair, and opens it decoded. Every mixed frame is
 * therefore the same predictable pair.
 */
#include "platform/audio/Audio.h"
#include "platform/audio/VirtualAudioDevice.h"

#include "tests/support/TestFiles.h"
#include "TestSounds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform::audio;

class MixerTest : public ::testing::Test
{
protected:
    Ref<OutputStream> OpenConstant(const std::string& name, std::int16_t left, std::int16_t right)
    {
        std::vector<std::int16_t> samples;
        for (int i = 0; i < 100; ++i)
            samples.insert(samples.end(), {left, right});
        const std::string path = m_temp.Path() + "/" + name;
        if (!WriteSound(path, kWav16, 2, 44100, samples))
            return {};
        return AdrOpenSound(m_device, AdrOpenSampleSource(path), false);
    }

    test_support::TempFolder m_temp;
    Ref<VirtualAudioDevice> m_device{new VirtualAudioDevice};
};

TEST_F(MixerTest, SumsPlayingStreamsAndClipsTo16Bits)
{
    // In the second case, 30000 + 30000 = 60000 clips to 32767, and -60000 clips to -32768. In the
    // third, -32768 + -1 stays at -32768 and 32767 + 1 stays at 32767.
    const struct
    {
        std::int16_t a[2];
        std::int16_t b[2];
        std::int16_t mixed[2];
    } cases[] = {
        {{1000, -1000}, {300, 200}, {1300, -800}},
        {{30000, -30000}, {30000, -30000}, {32767, -32768}},
        {{-32768, 32767}, {-1, 1}, {-32768, 32767}},
    };
    for (const auto& c : cases)
    {
        // The previous iteration's handles went out of scope at the end of its loop body, so only
        // this pair plays. a.wav and b.wav are rewritten each time.
        Ref<OutputStream> a = OpenConstant("a.wav", c.a[0], c.a[1]);
        Ref<OutputStream> b = OpenConstant("b.wav", c.b[0], c.b[1]);
        ASSERT_TRUE(a && b);
        a->play();
        b->play();
        const std::vector<std::int16_t> mixed = m_device->AdvanceFrames(3);
        EXPECT_EQ(mixed,
                  (std::vector<std::int16_t>{c.mixed[0], c.mixed[1], c.mixed[0], c.mixed[1], c.mixed[0], c.mixed[1]}));
    }
}

TEST_F(MixerTest, StoppedStreamsAddNothing)
{
    Ref<OutputStream> a = OpenConstant("a.wav", 1000, 1000);
    Ref<OutputStream> b = OpenConstant("b.wav", 50, 50);
    ASSERT_TRUE(a && b);
    a->play();
    b->play();
    // A stream stopped before any mixing contributes nothing, so only a's 1000 appears.
    b->stop();
    EXPECT_EQ(m_device->AdvanceFrames(2), (std::vector<std::int16_t>{1000, 1000, 1000, 1000}));
}

TEST_F(MixerTest, LongMixesSpanSeveralBlocks)
{
    std::vector<std::int16_t> samples = PatternSamples(5000, 2);
    const std::string path = m_temp.Path() + "/long.wav";
    ASSERT_TRUE(WriteSound(path, kWav16, 2, 44100, samples));
    Ref<OutputStream> stream = AdrOpenSound(m_device, AdrOpenSampleSource(path), true);
    ASSERT_TRUE(stream);
    stream->play();
    // A streamed sound mixed in one 5000-frame call must come out sample for sample as written.
    EXPECT_EQ(m_device->AdvanceFrames(5000), samples);
}
