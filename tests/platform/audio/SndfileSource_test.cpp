/*
 * Checks the sample sources that AdrOpenSampleSource builds from a file path or from bytes in
 * memory. The checks cover the reported format, reading interleaved int16 frames, seeking and
 * clamping, and refusal of input that is not audio. The TestSounds helpers write the sounds
 * through libsndfile at run time. Lossless formats must decode exactly, while lossy ones are only
 * checked for length and loudness.
 */
#include "platform/audio/Audio.h"

#include "tests/support/TestFiles.h"
#include "TestSounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

using namespace platform::audio;

namespace
{

// Reads 1000 frames at a time until read returns 0 or less. read returns a frame count, so read *
// channels samples are kept from each chunk: an 8000-frame sound takes eight full reads and then a
// ninth that returns 0.
std::vector<std::int16_t> ReadAll(SampleSource& source, int channels)
{
    std::vector<std::int16_t> samples;
    std::vector<std::int16_t> chunk(1000 * static_cast<std::size_t>(channels));
    int read = 0;
    while ((read = source.read(1000, chunk.data())) > 0)
        samples.insert(samples.end(), chunk.begin(), chunk.begin() + read * channels);
    return samples;
}

// The largest absolute sample. Converting to int first keeps the absolute value of -32768
// representable.
int Loudest(const std::vector<std::int16_t>& samples)
{
    int loudest = 0;
    for (std::int16_t s : samples)
        loudest = std::max(loudest, std::abs(static_cast<int>(s)));
    return loudest;
}

struct FormatCase
{
    const char* file;
    int format;
    int channels;
    int sampleRate;
    bool lossless;
};

const FormatCase kFormats[] = {
    {"mono.wav", kWav16, 1, 22050, true},
    {"stereo.flac", kFlac16, 2, 44100, true},
    {"stereo.ogg", kOggVorbis, 2, 44100, false},
    {"stereo.mp3", kMp3, 2, 44100, false},
};

} // namespace

class SndfileSourceTest : public ::testing::Test
{
protected:
    test_support::TempFolder m_temp;
};

TEST_F(SndfileSourceTest, DecodesEveryFormatFromFileAndFromMemory)
{
    constexpr int kFrames = 8000;
    for (const FormatCase& c : kFormats)
    {
        SCOPED_TRACE(c.file);
        // The exact pattern is compared only after lossless codecs. Lossy ones get ToneSamples,
        // whose ±12000 samples stay loud enough after coding to pass the 6000 check.
        const auto written = c.lossless ? PatternSamples(kFrames, c.channels) : ToneSamples(kFrames, c.channels);
        const std::string path = m_temp.Path() + "/" + c.file;
        ASSERT_TRUE(WriteSound(path, c.format, c.channels, c.sampleRate, written));
        const std::vector<unsigned char> bytes = ReadBytes(path);

        for (Ref<SampleSource> source : {AdrOpenSampleSource(path), AdrOpenSampleSource(bytes.data(), bytes.size())})
        {
            ASSERT_TRUE(source) << LastError();
            int channels = 0;
            int sampleRate = 0;
            SampleFormat format = SampleFormat::S16;
            source->getFormat(channels, sampleRate, format);
            EXPECT_EQ(channels, c.channels);
            EXPECT_EQ(sampleRate, c.sampleRate);
            EXPECT_TRUE(source->isSeekable());
            const std::vector<std::int16_t> decoded = ReadAll(*source, channels);
            // After reading everything, the position equals the number of frames decoded.
            EXPECT_EQ(source->getPosition(), static_cast<int>(decoded.size()) / channels);
            if (c.lossless)
            {
                EXPECT_EQ(source->getLength(), kFrames);
                EXPECT_EQ(decoded, written);
            }
            else
            {
                // A lossy codec may pad or trim frames, so the length may differ from 8000 by up
                // to 2000.
                EXPECT_NEAR(source->getLength(), kFrames, 2000);
                EXPECT_GT(Loudest(decoded), 6000);
            }
        }
    }
}

TEST_F(SndfileSourceTest, SeeksAndStartsOver)
{
    const std::string path = m_temp.Path() + "/seek.wav";
    const auto written = PatternSamples(2000, 2);
    ASSERT_TRUE(WriteSound(path, kWav16, 2, 44100, written));
    Ref<SampleSource> source = AdrOpenSampleSource(path);
    ASSERT_TRUE(source);

    std::int16_t frame[2] = {0, 0};
    source->setPosition(1500);
    EXPECT_EQ(source->getPosition(), 1500);
    ASSERT_EQ(source->read(1, frame), 1);
    // In stereo, frame 1500 starts at sample 3000.
    EXPECT_EQ(frame[0], written[3000]);
    EXPECT_EQ(source->getPosition(), 1501);

    // Seeking past the end clamps to the length, 2000, where read returns 0.
    source->setPosition(99999);
    EXPECT_EQ(source->getPosition(), 2000);
    EXPECT_EQ(source->read(1, frame), 0);

    source->reset();
    EXPECT_EQ(source->getPosition(), 0);
    ASSERT_EQ(source->read(1, frame), 1);
    EXPECT_EQ(frame[0], written[0]);
}

TEST_F(SndfileSourceTest, FindsDataPathsWrittenWindowsStyle)
{
    m_temp.MakeFolder("sounds");
    ASSERT_TRUE(WriteSound(m_temp.Path() + "/sounds/click.wav", kWav16, 1, 44100, PatternSamples(100, 1)));
    // The file on disk is sounds/click.wav. Opening it through backslashes and different letter
    // case must still succeed.
    EXPECT_TRUE(AdrOpenSampleSource(m_temp.Path() + "\\Sounds\\CLICK.wav"));
}

TEST_F(SndfileSourceTest, RejectsWhatIsNotAudio)
{
    const std::string text = m_temp.Write("notes.wav", "this is not a sound file at all, only words");
    const std::string missing = m_temp.Path() + "/missing.ogg";
    EXPECT_FALSE(AdrOpenSampleSource(missing));
    // The error message must name the missing path.
    EXPECT_NE(LastError().find(missing), std::string::npos) << LastError();
    EXPECT_FALSE(AdrOpenSampleSource(text));
    EXPECT_FALSE(AdrOpenSampleSource(nullptr, 0));
    // Bytes that only begin like a WAV header are refused.
    const std::string words = "RIFF....WAVEfmt ";
    EXPECT_FALSE(AdrOpenSampleSource(words.data(), words.size()));
}

TEST_F(SndfileSourceTest, TruncatedFilesGiveWhatTheyHold)
{
    const std::string path = m_temp.Path() + "/whole.wav";
    ASSERT_TRUE(WriteSound(path, kWav16, 2, 44100, PatternSamples(1000, 2)));
    const std::vector<unsigned char> bytes = ReadBytes(path);
    // A prefix of the file may be refused or may open. When it opens, it must never yield more
    // sample bytes than the prefix holds.
    for (std::size_t size : {std::size_t{10}, std::size_t{44}, std::size_t{45}, bytes.size() / 2})
    {
        SCOPED_TRACE(size);
        Ref<SampleSource> source = AdrOpenSampleSource(bytes.data(), size);
        if (!source)
            continue;
        const std::vector<std::int16_t> decoded = ReadAll(*source, 2);
        EXPECT_LE(decoded.size() * sizeof(std::int16_t), size);
    }
}
