/*
 * Provides helpers for tests that start a real engine owner: text utilities to pick log lines and
 * find strings, a BMP builder, and a fixture. SetUp makes a unique folder under /tmp with work and
 * save subfolders, makes work current and releases the shared test engine. It then selects the
 * virtual audio backend and installs a device factory that remembers the GL device it creates.
 * TearDown resets the factory and the audio backend, restores the previous current folder and
 * deletes the tree. Pixel reads the back buffer through the remembered device.
 */
#include "tests/framework/tarn/EngineOwnerTestSupport.h"

#include "platform/Platform.h"
#include "platform/audio/Audio.h"
#include "platform/gl/GLDevice.h"
#include "platform/image/Image.h"
#include "tests/support/SharedTestEngine.h"

#include <memory>
#include <sstream>

#include <unistd.h>

namespace engine_owner_test
{

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    // getline drops each newline; a last line without one is still returned, and a trailing
    // newline adds no empty line.
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::vector<std::string> LinesStartingWith(const std::string& text, const std::vector<std::string>& prefixes)
{
    std::vector<std::string> picked;
    for (const std::string& line : Lines(text))
        for (const std::string& prefix : prefixes)
            if (line.compare(0, prefix.size(), prefix) == 0)
            {
                picked.push_back(line);
                // A line that matches several prefixes is picked only once.
                break;
            }
    return picked;
}

std::vector<long> Positions(const std::string& text, const std::vector<std::string>& needles)
{
    std::vector<long> positions;
    for (const std::string& needle : needles)
    {
        // Only the first occurrence of each needle counts.
        const std::size_t at = text.find(needle);
        positions.push_back(at == std::string::npos ? -1 : static_cast<long>(at));
    }
    return positions;
}

std::string SolidBmp(int width, int height, std::uint32_t colour)
{
    platform::Image image;
    image.width = width;
    image.height = height;
    // The pixel count is computed in size_t, so width × height is not limited to int.
    image.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), colour);
    const std::vector<unsigned char> file = platform::EncodeBmp(image);
    return std::string(file.begin(), file.end());
}

void EngineOwnerTest::SetUp()
{
    char pattern[] = "/tmp/oak_owner_XXXXXX";
    // mkdtemp replaces the XXXXXX with a unique suffix, so concurrent runs get separate roots.
    m_root = ::mkdtemp(pattern);
    work = m_root + "/work/";
    save = m_root + "/save/";
    std::filesystem::create_directories(work);
    std::filesystem::create_directories(save);
    m_previousFolder = std::filesystem::current_path();
    std::filesystem::current_path(work);
    // The engine is one per process: the owner under test starts its own, on its own device.
    testing_support::ReleaseSharedTestEngine();
    platform::audio::SetAudioBackend(platform::audio::AudioBackend::Virtual);
    platform::SetGraphicsDeviceFactory(
        [this]
        {
            auto device = std::make_unique<platform::GLDevice>();
            // The raw pointer is kept for Pixel; the engine owns the device through the returned
            // unique_ptr.
            m_device = device.get();
            return std::unique_ptr<platform::GraphicsDevice>(std::move(device));
        });
}

void EngineOwnerTest::TearDown()
{
    platform::SetGraphicsDeviceFactory(nullptr);
    platform::audio::SetAudioBackend(platform::audio::AudioBackend::Virtual);
    // The previous folder is restored first, because the current folder lies inside the tree
    // removed next.
    std::filesystem::current_path(m_previousFolder);
    std::error_code ignored;
    // Errors are ignored, so a tree that is only partly removed does not fail the test.
    std::filesystem::remove_all(m_root, ignored);
}

std::uint32_t EngineOwnerTest::Pixel(int x, int y) const
{
    std::uint32_t argb = 0;
    // With no device yet the check fails and 0 is returned.
    EXPECT_TRUE(m_device && m_device->ReadTarget(0, x, y, 1, 1, &argb, 1));
    return argb;
}

} // namespace engine_owner_test
