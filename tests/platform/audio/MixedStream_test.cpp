/*
 * Drives OutputStream through VirtualAudioDevice, whose AdvanceFrames mixes a given number of
 * frames and returns them as interleaved stereo 16-bit samples. This lets each test compare exact
 * output against the written pattern. Every test runs twice through the bool parameter: once with
 * the sound decoded into memory and once streamed from its file. The fixture writes a WAV into a
 * temp folder and opens it with AdrOpenSampleSource and AdrOpenSound on its own device. It keeps
 * the written pattern so that expected frames can be sliced from it.
 */
#include "platform/audio/Audio.h"
#include "platform/audio/VirtualAudioDevice.h"

#include "tests/support/TestFiles.h"
#include "TestSounds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform::audio;

// Output streams on the virtual device, decoded into memory and streamed alike.
class MixedStreamTest : public ::testing::TestWithParam<bool>
{
protected:
    // Passed as the last argument of AdrOpenSound: true streams the sound, false decodes it first.
    bool Streaming() const { return GetParam(); }

    // Returns an empty handle if the file cannot be written, so the caller's ASSERT_TRUE(stream)
    // catches it.
    Ref<OutputStream> Open(const std::string& name, int channels, int sampleRate,
                           const std::vector<std::int16_t>& samples)
    {
        const std::string path = m_temp.Path() + "/" + name;
        if (!WriteSound(path, kWav16, channels, sampleRate, samples))
            return {};
        return AdrOpenSound(m_device, AdrOpenSampleSource(path), Streaming());
    }

    Ref<OutputStream> OpenPattern(int frames)
    {
        // Stores the pattern in m_pattern while writing it, so PatternFrames later slices exactly
        // these samples. The file is stereo at 44100 Hz, the device's own rate, so the output
        // needs no resampling.
        return Open("pattern.wav", 2, 44100, m_pattern = PatternSamples(frames, 2));
    }

    //! The pattern's frames first .. first + count as the device should mix them at full volume.
    std::vector<std::int16_t> PatternFrames(int first, int count) const
    {
        // Multiplying by 2 turns a frame index into an index into interleaved stereo samples:
        // first 300 and count 100 span samples 600 to 799. first + count must not pass the stored
        // frames.
        return std::vector<std::int16_t>(m_pattern.begin() + 2 * first, m_pattern.begin() + 2 * (first + count));
    }

    static std::vector<std::int16_t> Silence(int frames) { return std::vector<std::int16_t>(2 * frames, 0); }

    // Same frame-to-sample indexing as PatternFrames, applied to a mixed buffer.
    static std::vector<std::int16_t> Part(const std::vector<std::int16_t>& mixed, int first, int count)
    {
        return std::vector<std::int16_t>(mixed.begin() + 2 * first, mixed.begin() + 2 * (first + count));
    }

    test_support::TempFolder m_temp;
    Ref<VirtualAudioDevice> m_device{new VirtualAudioDevice};
    std::vector<std::int16_t> m_pattern;
};

INSTANTIATE_TEST_SUITE_P(DecodedAndStreamed, MixedStreamTest, ::testing::Bool(),
                         [](const auto& suite) { return suite.param ? "Streamed" : "Decoded"; });

TEST_P(MixedStreamTest, OpensStoppedAtTheStartAndPlaysItsFramesExactly)
{
    Ref<OutputStream> stream = OpenPattern(1000);
    ASSERT_TRUE(stream) << LastError();
    EXPECT_FALSE(stream->isPlaying());
    EXPECT_EQ(stream->getLength(), 1000);
    EXPECT_TRUE(stream->isSeekable());
    // A freshly opened stream adds nothing until play, so the device mixes silence.
    EXPECT_EQ(m_device->AdvanceFrames(100), Silence(100));

    stream->play();
    EXPECT_TRUE(stream->isPlaying());
    EXPECT_EQ(m_device->AdvanceFrames(400), PatternFrames(0, 400));
    // The position counts source frames; at equal rates, 400 output frames consume 400 of them.
    EXPECT_EQ(stream->getPosition(), 400);
}

TEST_P(MixedStreamTest, StopHaltsWherePlayGoesOn)
{
    Ref<OutputStream> stream = OpenPattern(1000);
    ASSERT_TRUE(stream);
    stream->play();
    m_device->AdvanceFrames(300);
    stream->stop();
    EXPECT_FALSE(stream->isPlaying());
    EXPECT_EQ(m_device->AdvanceFrames(100), Silence(100));
    EXPECT_EQ(stream->getPosition(), 300);

    stream->play();
    stream->play(); // playing already: nothing changes
    EXPECT_EQ(m_device->AdvanceFrames(100), PatternFrames(300, 100));
}

TEST_P(MixedStreamTest, EndWithoutRepeatStopsBackAtTheStart)
{
    Ref<OutputStream> stream = OpenPattern(1000);
    ASSERT_TRUE(stream);
    stream->play();
    // 1500 frames over a 1000-frame sound: the first 1000 are the pattern and the remaining 500
    // are silence.
    const std::vector<std::int16_t> mixed = m_device->AdvanceFrames(1500);
    EXPECT_EQ(Part(mixed, 0, 1000), PatternFrames(0, 1000));
    EXPECT_EQ(Part(mixed, 1000, 500), Silence(500));
    EXPECT_FALSE(stream->isPlaying());
    EXPECT_EQ(stream->getPosition(), 0);

    // A stream that ended starts again from its first frame.
    stream->play();
    EXPECT_EQ(m_device->AdvanceFrames(10), PatternFrames(0, 10));
}

TEST_P(MixedStreamTest, EndIsSeenOnTheFrameItHappens)
{
    Ref<OutputStream> stream = OpenPattern(1000);
    ASSERT_TRUE(stream);
    stream->play();
    // One frame is left, so the next single frame ends the stream within that same call.
    m_device->AdvanceFrames(999);
    EXPECT_TRUE(stream->isPlaying());
    m_device->AdvanceFrames(1);
    EXPECT_FALSE(stream->isPlaying());
    EXPECT_EQ(stream->getPosition(), 0);
}

TEST_P(MixedStreamTest, RepeatStartsOverAtTheEnd)
{
    Ref<OutputStream> stream = OpenPattern(1000);
    ASSERT_TRUE(stream);
    stream->setRepeat(true);
    EXPECT_TRUE(stream->getRepeat());
    stream->play();
    const std::vector<std::int16_t> mixed = m_device->AdvanceFrames(2500);
    EXPECT_EQ(Part(mixed, 0, 1000), PatternFrames(0, 1000));
    EXPECT_EQ(Part(mixed, 1000, 1000), PatternFrames(0, 1000));
    EXPECT_EQ(Part(mixed, 2000, 500), PatternFrames(0, 500));
    EXPECT_TRUE(stream->isPlaying());
    // 2500 frames are two full passes plus 500 frames, hence position 500.
    EXPECT_EQ(stream->getPosition(), 500);

    // Repeat switched off mid-way: the stream ends at its next end.
    stream->setRepeat(false);
    // 500 frames remain before the end, so 600 frames run past it and the stream stops.
    m_device->AdvanceFrames(600);
    EXPECT_FALSE(stream->isPlaying());
}

TEST_P(MixedStreamTest, PositionMovesWherePlayingGoesOn)
{
    Ref<OutputStream> stream = OpenPattern(1000);
    ASSERT_TRUE(stream);
    stream->setPosition(250);
    EXPECT_EQ(stream->getPosition(), 250);
    stream->play();
    EXPECT_EQ(m_device->AdvanceFrames(50), PatternFrames(250, 50));

    stream->setPosition(700);
    // A new position set while playing takes effect from the very next mixed frame.
    EXPECT_EQ(m_device->AdvanceFrames(50), PatternFrames(700, 50));

    stream->reset();
    EXPECT_EQ(stream->getPosition(), 0);
    EXPECT_TRUE(stream->isPlaying());
    EXPECT_EQ(m_device->AdvanceFrames(50), PatternFrames(0, 50));

    // Positions clamp to 0..length. 5000 becomes 1000, the end, so the next mix is silence and the
    // stream stops and rewinds.
    stream->setPosition(-5);
    EXPECT_EQ(stream->getPosition(), 0);
    stream->setPosition(5000);
    EXPECT_EQ(stream->getPosition(), 1000);
    EXPECT_EQ(m_device->AdvanceFrames(10), Silence(10));
    EXPECT_FALSE(stream->isPlaying());
    EXPECT_EQ(stream->getPosition(), 0);
}

TEST_P(MixedStreamTest, VolumeAndPanScaleEachSide)
{
    Ref<OutputStream> stream = OpenPattern(1000);
    ASSERT_TRUE(stream);
    // Expected gain for each side. Pan -1 keeps only the left side and +1 only the right. Pan 0.5
    // halves the left while the right stays at full volume, so volume 0.5 with pan 0.5 gives 0.25
    // and 0.5. Each case mixes the next 20 frames, and position tracks which pattern frames those
    // are.
    const struct
    {
        float volume;
        float pan;
        float left;
        float right;
    } cases[] = {
        {1.0f, 0.0f, 1.0f, 1.0f},  {0.5f, 0.0f, 0.5f, 0.5f}, {0.0f, 0.0f, 0.0f, 0.0f},
        {1.0f, -1.0f, 1.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 1.0f}, {0.5f, 0.5f, 0.25f, 0.5f},
    };
    stream->play();
    int position = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "volume " << c.volume << " pan " << c.pan);
        stream->setVolume(c.volume);
        stream->setPan(c.pan);
        const std::vector<std::int16_t> mixed = m_device->AdvanceFrames(20);
        for (int i = 0; i < 20; ++i, ++position)
        {
            // The 0.5 tolerance allows for rounding the scaled sample to an integer.
            EXPECT_NEAR(mixed[2 * i], m_pattern[2 * position] * c.left, 0.5);
            EXPECT_NEAR(mixed[2 * i + 1], m_pattern[2 * position + 1] * c.right, 0.5);
        }
    }
    // Volume clamps to 0..1 and pan to -1..1.
    stream->setVolume(1.5f);
    EXPECT_EQ(stream->getVolume(), 1.0f);
    stream->setVolume(-1.0f);
    EXPECT_EQ(stream->getVolume(), 0.0f);
    stream->setPan(-3.0f);
    EXPECT_EQ(stream->getPan(), -1.0f);
}

TEST_P(MixedStreamTest, MonoPlaysOnBothSidesAndOtherRatesAreResampled)
{
    // 22050 Hz mono: every frame lasts two output frames, the second halfway to the next frame.
    const std::vector<std::int16_t> samples = {1000, 2000, 4000, 8000};
    Ref<OutputStream> stream = Open("slow.wav", 1, 22050, samples);
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->getLength(), 4);
    stream->play();
    const std::vector<std::int16_t> mixed = m_device->AdvanceFrames(4);
    // Each mono sample appears on both sides. The in-between frames are the midpoints: 1500
    // between 1000 and 2000, and 3000 between 2000 and 4000. The 4 output frames consume 2 source
    // frames.
    EXPECT_EQ(mixed, (std::vector<std::int16_t>{1000, 1000, 1500, 1500, 2000, 2000, 3000, 3000}));
    EXPECT_EQ(stream->getPosition(), 2);
    m_device->AdvanceFrames(4);
    EXPECT_FALSE(stream->isPlaying());
}

TEST_P(MixedStreamTest, ChannelsPastTheSecondAreDropped)
{
    Ref<OutputStream> stream = Open("three.wav", 3, 44100, PatternSamples(100, 3));
    ASSERT_TRUE(stream);
    stream->play();
    const std::vector<std::int16_t> mixed = m_device->AdvanceFrames(100);
    // PatternSamples depends only on frame and channel index, so the first two channels of the
    // three-channel pattern equal the two-channel pattern.
    EXPECT_EQ(mixed, PatternSamples(100, 2));
}

TEST_P(MixedStreamTest, StreamKeepsItsDeviceAndReleasingAPlayingStreamIsSafe)
{
    Ref<OutputStream> stream = OpenPattern(1000);
    ASSERT_TRUE(stream);
    // The stream holds its own reference to the device, so dropping m_device leaves the device
    // alive and still Newest.
    VirtualAudioDevice* device = m_device.get();
    m_device.reset();
    EXPECT_EQ(VirtualAudioDevice::Newest(), device);
    stream->play();
    EXPECT_EQ(device->AdvanceFrames(10), PatternFrames(0, 10));

    Ref<OutputStream> other =
        AdrOpenSound(Ref<AudioDevice>(device), AdrOpenSampleSource(m_temp.Path() + "/pattern.wav"), Streaming());
    other->play();
    // A playing stream that is released leaves the mix. The next frames are only the first
    // stream's frames 10 to 19, not a sum of two streams.
    other.reset();
    EXPECT_EQ(device->AdvanceFrames(10), PatternFrames(10, 10));
    stream.reset();
    // Releasing the last stream releases the device itself.
    EXPECT_EQ(VirtualAudioDevice::Newest(), nullptr);
}

TEST_P(MixedStreamTest, EmptySoundEndsAtOnce)
{
    Ref<OutputStream> stream = Open("empty.wav", 2, 44100, {});
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->getLength(), 0);
    // Repeat on a zero-length sound must not loop forever; the stream ends at once.
    stream->setRepeat(true);
    stream->play();
    EXPECT_EQ(m_device->AdvanceFrames(10), Silence(10));
    EXPECT_FALSE(stream->isPlaying());
}
