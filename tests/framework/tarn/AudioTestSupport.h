#pragma once

#include "framework/tarn/CAudioManager.h"
#include "platform/audio/Audio.h"
#include "platform/audio/VirtualAudioDevice.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// Sounds for the track and audio manager tests, written at run time: mono 16-bit 44.1 kHz WAV files whose
// every sample holds one value, so the mixed output shows the stream volume directly.

constexpr int kTestRate = 44100;
constexpr int kTestSample = 10000;

//! A WAV file of frames frames, every one of them value.
std::vector<char> ConstantWav(int frames, std::int16_t value = kTestSample);

//! A manager on a fresh virtual device, with sound files in a temporary folder.
class AudioTest : public ::testing::Test
{
protected:
    void SetUp() override;

    //! Writes a constant WAV file of the given length and returns its path.
    std::string WriteWav(const std::string& fileName, int milliseconds, std::int16_t value = kTestSample);

    //! The left sample of the last frame the device mixes in the next milliseconds.
    int MixedSampleAfter(int milliseconds);

    //! Runs frames manager updates of dt seconds each.
    void RunFrames(int frames, float dt);

    test_support::TempFolder m_folder;
    TarnFramework::CAudioManager m_manager;
    platform::audio::VirtualAudioDevice* m_device = nullptr; //!< not owned; kept alive by m_manager
};
