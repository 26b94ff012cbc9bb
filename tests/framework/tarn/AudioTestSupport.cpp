/*
 * Writes constant-sample mono WAV data in memory and backs the AudioTest fixture. SetUp opens the
 * manager on the virtual backend and takes the newest virtual device, and WriteWav puts sounds in
 * the fixture's temporary folder. MixedSampleAfter steps the device and RunFrames steps the
 * manager, each separately, so a test chooses the order in which updates and mixing happen.
 */
#include "tests/framework/tarn/AudioTestSupport.h"

#include <fstream>

namespace
{

// Appends the low size bytes of value, least significant first: 16 with size 2 gives 0x10 then
// 0x00.
void PutLittleEndian(std::vector<char>& bytes, std::uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

} // namespace

std::vector<char> ConstantWav(int frames, std::int16_t value)
{
    // Two bytes per mono 16-bit frame. The 44-byte header's RIFF size counts everything after its
    // own eight bytes, so 4410 frames give 8820 data bytes and 36 + 8820 = 8856 there.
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
    // The byte rate is two bytes per frame at 44100 frames a second.
    PutLittleEndian(bytes, kTestRate * 2, 4);
    PutLittleEndian(bytes, 2, 2);
    PutLittleEndian(bytes, 16, 2);
    text("data");
    PutLittleEndian(bytes, dataSize, 4);
    for (int i = 0; i < frames; ++i)
        PutLittleEndian(bytes, static_cast<std::uint16_t>(value), 2);
    return bytes;
}

void AudioTest::SetUp()
{
    platform::audio::SetAudioBackend(platform::audio::AudioBackend::Virtual);
    ASSERT_TRUE(m_manager.OpenDevice());
    m_device = platform::audio::VirtualAudioDevice::Newest();
    ASSERT_NE(m_device, nullptr);
}

std::string AudioTest::WriteWav(const std::string& fileName, int milliseconds, std::int16_t value)
{
    // Multiplying before dividing keeps whole frames: 30 ms gives 44100 × 30 / 1000 = 1323.
    const std::vector<char> bytes = ConstantWav(kTestRate * milliseconds / 1000, value);
    const std::string path = m_folder.Path() + "/" + fileName;
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

int AudioTest::MixedSampleAfter(int milliseconds)
{
    const std::vector<std::int16_t>& output = m_device->Advance(milliseconds);
    // The device output interleaves left and right, so the left sample of the last frame is second
    // from the end; fewer than two samples read as silence.
    return output.size() >= 2 ? output[output.size() - 2] : 0;
}

void AudioTest::RunFrames(int frames, float dt)
{
    for (int i = 0; i < frames; ++i)
        m_manager.Update(dt);
}
