#pragma once

#include "framework/tarn/CAudioManager.h"
#include "platform/audio/Audio.h"
#include "platform/audio/VirtualAudioDevice.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

// Sounds for the track and audio manager tests, written at run time: mono 16-bit 44.1 kHz WAV files whose
// every sample holds one value, so the mixed output shows the stream volume directly.

constexpr int kTestRate = 44100;
constexpr int kTestSample = 10000;

inline void PutLittleEndian(std::vector<char>& bytes, std::uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

//! A WAV file of frames frames, every one of them value.
inline std::vector<char> ConstantWav(int frames, std::int16_t value = kTestSample)
{
    const std::uint32_t dataSize = static_cast<std::uint32_t>(frames) * 2;
    std::vector<char> bytes;
    const auto text = [&bytes](const char* four) { bytes.insert(bytes.end(), four, four + 4); };
    text("RIFF");
    PutLittleEndian(bytes, 36 + dataSize, 4);
    text("WAVE");
    text("fmt ");
    PutLittleEndian(bytes, 16, 4);
    PutLittleEndian(bytes, 1, 2); // PCM
    PutLittleEndian(bytes, 1, 2); // mono
    PutLittleEndian(bytes, kTestRate, 4);
    PutLittleEndian(bytes, kTestRate * 2, 4);
    PutLittleEndian(bytes, 2, 2);
    PutLittleEndian(bytes, 16, 2);
    text("data");
    PutLittleEndian(bytes, dataSize, 4);
    for (int i = 0; i < frames; ++i)
        PutLittleEndian(bytes, static_cast<std::uint16_t>(value), 2);
    return bytes;
}

//! A manager on a fresh virtual device, with sound files in a temporary folder.
class AudioTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        platform::audio::SetAudioBackend(platform::audio::AudioBackend::Virtual);
        ASSERT_TRUE(m_manager.OpenDevice());
        m_device = platform::audio::VirtualAudioDevice::Newest();
        ASSERT_NE(m_device, nullptr);
    }

    //! Writes a constant WAV file of the given length and returns its path.
    std::string WriteWav(const std::string& fileName, int milliseconds, std::int16_t value = kTestSample)
    {
        const std::vector<char> bytes = ConstantWav(kTestRate * milliseconds / 1000, value);
        const std::string path = m_folder.Path() + "/" + fileName;
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    //! The left sample of the last frame the device mixes in the next milliseconds.
    int MixedSampleAfter(int milliseconds)
    {
        const std::vector<std::int16_t>& output = m_device->Advance(milliseconds);
        return output.size() >= 2 ? output[output.size() - 2] : 0;
    }

    //! Runs frames manager updates of dt seconds each.
    void RunFrames(int frames, float dt)
    {
        for (int i = 0; i < frames; ++i)
            m_manager.Update(dt);
    }

    test_support::TempFolder m_folder;
    TarnFramework::CAudioManager m_manager;
    platform::audio::VirtualAudioDevice* m_device = nullptr; //!< not owned; kept alive by m_manager
};
