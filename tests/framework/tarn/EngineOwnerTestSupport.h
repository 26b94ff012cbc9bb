#pragma once

#include "platform/GraphicsDevice.h"
#include "platform/Platform.h"
#include "platform/audio/Audio.h"
#include "platform/gl/GLDevice.h"
#include "platform/image/Image.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

// Support for tests that start a real engine owner: a working folder with its own "app.ini" and an empty save
// folder, both under /tmp, the working folder made current for the test; the GL device kept for reading pixels.

namespace engine_owner_test
{

using test_support::ReadFile;
using test_support::WriteFile;

inline std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

//! The lines of text that start with one of prefixes, in file order.
inline std::vector<std::string> LinesStartingWith(const std::string& text, const std::vector<std::string>& prefixes)
{
    std::vector<std::string> picked;
    for (const std::string& line : Lines(text))
        for (const std::string& prefix : prefixes)
            if (line.compare(0, prefix.size(), prefix) == 0)
            {
                picked.push_back(line);
                break;
            }
    return picked;
}

//! Position of each needle in text, in order; -1 for a missing one.
inline std::vector<long> Positions(const std::string& text, const std::vector<std::string>& needles)
{
    std::vector<long> positions;
    for (const std::string& needle : needles)
    {
        const std::size_t at = text.find(needle);
        positions.push_back(at == std::string::npos ? -1 : static_cast<long>(at));
    }
    return positions;
}

//! A 24-bit BMP of width x height pixels, all of colour (0xRRGGBB).
inline std::string SolidBmp(int width, int height, std::uint32_t colour)
{
    platform::Image image;
    image.width = width;
    image.height = height;
    image.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), colour);
    const std::vector<unsigned char> file = platform::EncodeBmp(image);
    return std::string(file.begin(), file.end());
}

class EngineOwnerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/oak_owner_XXXXXX";
        m_root = ::mkdtemp(pattern);
        work = m_root + "/work/";
        save = m_root + "/save/";
        std::filesystem::create_directories(work);
        std::filesystem::create_directories(save);
        m_previousFolder = std::filesystem::current_path();
        std::filesystem::current_path(work);
        platform::audio::SetAudioBackend(platform::audio::AudioBackend::Virtual);
        platform::SetGraphicsDeviceFactory(
            [this]
            {
                auto device = std::make_unique<platform::GLDevice>();
                m_device = device.get();
                return std::unique_ptr<platform::GraphicsDevice>(std::move(device));
            });
    }

    void TearDown() override
    {
        platform::SetGraphicsDeviceFactory(nullptr);
        platform::audio::SetAudioBackend(platform::audio::AudioBackend::Virtual);
        std::filesystem::current_path(m_previousFolder);
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }

    std::string AppLog() const { return ReadFile(save + "app.log"); }
    std::string GameLog() const { return ReadFile(save + "Log.html"); }

    //! The colour of one back-buffer pixel of the last drawn frame.
    std::uint32_t Pixel(int x, int y) const
    {
        std::uint32_t argb = 0;
        EXPECT_TRUE(m_device && m_device->ReadTarget(0, x, y, 1, 1, &argb, 1));
        return argb;
    }

    std::string work;                             //!< the current folder during the test, ending in "/"
    std::string save;                             //!< an empty save folder, ending in "/"
    platform::GraphicsDevice* m_device = nullptr; //!< owned by the engine while it runs

private:
    std::string m_root;
    std::filesystem::path m_previousFolder;
};

} // namespace engine_owner_test
