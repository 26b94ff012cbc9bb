/*
 * Runs the real SDL backend, where SDL's own thread pulls the mix, so nothing can be checked frame
 * by frame. The tests instead poll the stream state against a 10 second deadline. They cover
 * playing to the end in both modes, a second device opened beside the first, and streams that are
 * opened, changed and released while SDL mixes. The fixture selects Sdl in SetUp and restores the
 * saved backend in TearDown.
 */
#include "platform/audio/Audio.h"

#include "tests/support/TestFiles.h"
#include "TestSounds.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace platform::audio;

// The real output under SDL's "dummy" audio driver, which the test programs select: SDL's audio thread pulls
// the mix in real time and throws it away.
class SdlAudioDeviceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_saved = GetAudioBackend();
        SetAudioBackend(AudioBackend::Sdl);
    }
    void TearDown() override { SetAudioBackend(m_saved); }

    // Polls every 5 ms for up to 10 s and returns whether the stream stopped, so a stream that
    // never ends fails the test instead of hanging it.
    static bool WaitUntilStopped(OutputStream& stream)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (stream.isPlaying() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return !stream.isPlaying();
    }

    AudioBackend m_saved = AudioBackend::Sdl;
    test_support::TempFolder m_temp;
};

TEST_F(SdlAudioDeviceTest, PlaysASoundToItsEnd)
{
    Ref<AudioDevice> device = AdrOpenDevice(nullptr, "global=false");
    ASSERT_TRUE(device) << LastError();
    const std::string path = m_temp.Path() + "/beep.wav";
    ASSERT_TRUE(WriteSound(path, kWav16, 1, 22050, ToneSamples(2205, 1)));
    // The beep is 2205 frames at 22050 Hz, a tenth of a second. It is played once decoded and once
    // streamed, and in each mode it must rewind to 0 when it ends.
    for (bool streaming : {false, true})
    {
        Ref<OutputStream> stream = AdrOpenSound(device, AdrOpenSampleSource(path), streaming);
        ASSERT_TRUE(stream);
        stream->setVolume(0.3f);
        stream->play();
        EXPECT_TRUE(WaitUntilStopped(*stream));
        EXPECT_EQ(stream->getPosition(), 0);
    }
}

TEST_F(SdlAudioDeviceTest, TwoDevicesAtOnceAndReleaseWhilePlaying)
{
    Ref<AudioDevice> device = AdrOpenDevice(nullptr, "global=false");
    ASSERT_TRUE(device) << LastError();
    const std::string path = m_temp.Path() + "/music.ogg";
    ASSERT_TRUE(WriteSound(path, kOggVorbis, 2, 44100, ToneSamples(44100, 2)));
    Ref<OutputStream> music = AdrOpenSound(device, AdrOpenSampleSource(path), true);
    ASSERT_TRUE(music);
    music->setRepeat(true);
    music->play();

    // A second device, opened and dropped at once, leaves the first one playing.
    EXPECT_TRUE(AdrOpenDevice());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Waits until SDL's thread has moved the music past its first frame.
    while (music->getPosition() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_GT(music->getPosition(), 0);
    EXPECT_TRUE(music->isPlaying());
    // The device handle is released before the stream that still plays on it.
    device.reset();
    music.reset();
}

TEST_F(SdlAudioDeviceTest, StreamsComeAndGoWhileSdlMixes)
{
    Ref<AudioDevice> device = AdrOpenDevice(nullptr, "global=false");
    ASSERT_TRUE(device) << LastError();
    const std::string path = m_temp.Path() + "/click.wav";
    ASSERT_TRUE(WriteSound(path, kWav16, 2, 44100, ToneSamples(4410, 2)));
    Ref<SampleSource> source = AdrOpenSampleSource(path);
    ASSERT_TRUE(source);
    // The held stream repeats the click for the whole loop and must keep playing while other
    // streams come and go around it.
    Ref<OutputStream> held = AdrOpenSound(device, source, false);
    held->setRepeat(true);
    held->play();
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    // For about 300 ms, each iteration opens a new stream, alternating decoded and streamed. It
    // changes that stream's volume and position and flips the held stream's pan, all while SDL
    // mixes. The new stream is released when the iteration ends.
    for (int i = 0; std::chrono::steady_clock::now() < end; ++i)
    {
        Ref<OutputStream> stream = AdrOpenSound(device, AdrOpenSampleSource(path), i % 2 == 0);
        ASSERT_TRUE(stream);
        stream->play();
        stream->setVolume(0.5f);
        stream->setPosition(i % 4000);
        held->setPan(i % 2 == 0 ? -0.5f : 0.5f);
        EXPECT_TRUE(held->isPlaying());
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}
