/*
 * Checks that the process-wide audio backend decides what AdrOpenDevice returns. With None, no
 * device is returned and LastError is set. With Virtual, a VirtualAudioDevice is returned and
 * becomes VirtualAudioDevice::Newest(). The fixture saves the backend in SetUp and restores it in
 * TearDown, so no test's SetAudioBackend call reaches later tests.
 */
#include "platform/audio/Audio.h"
#include "platform/audio/VirtualAudioDevice.h"

#include "tests/support/TestFiles.h"
#include "TestSounds.h"

#include <gtest/gtest.h>

using namespace platform::audio;

class AudioTest : public ::testing::Test
{
protected:
    void SetUp() override { m_saved = GetAudioBackend(); }
    void TearDown() override { SetAudioBackend(m_saved); }

    AudioBackend m_saved = AudioBackend::Sdl;
    test_support::TempFolder m_temp;
};

TEST_F(AudioTest, NoneBackendOpensNoDevice)
{
    SetAudioBackend(AudioBackend::None);
    EXPECT_EQ(GetAudioBackend(), AudioBackend::None);
    EXPECT_FALSE(AdrOpenDevice(nullptr, "global=false"));
    EXPECT_FALSE(LastError().empty());

    // Without a device nothing can be played, and asking is harmless.
    const std::string path = m_temp.Path() + "/a.wav";
    ASSERT_TRUE(WriteSound(path, kWav16, 1, 44100, PatternSamples(10, 1)));
    // An empty device handle yields no stream, even with a source for a valid file.
    EXPECT_FALSE(AdrOpenSound(Ref<AudioDevice>(), AdrOpenSampleSource(path), false));
}

TEST_F(AudioTest, VirtualBackendOpensATestDevice)
{
    SetAudioBackend(AudioBackend::Virtual);
    Ref<AudioDevice> device = AdrOpenDevice(nullptr, "global=false");
    ASSERT_TRUE(device);
    EXPECT_EQ(VirtualAudioDevice::Newest(), dynamic_cast<VirtualAudioDevice*>(device.get()));
    // The empty name and "autodetect" both select the device; a named driver such as "winmm" is
    // refused.
    for (const char* name : {"", "autodetect"})
        EXPECT_TRUE(AdrOpenDevice(name, "")) << name;
    EXPECT_FALSE(AdrOpenDevice("winmm", ""));
    // An empty source handle yields no stream, even on a working device.
    EXPECT_FALSE(AdrOpenSound(device, Ref<SampleSource>(), true));
}
