#pragma once

#include "platform/GraphicsDevice.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// Support for tests that start a real engine owner: a working folder with its own "app.ini" and an empty save
// folder, both under /tmp, the working folder made current for the test; the GL device kept for reading pixels.

namespace engine_owner_test
{

using test_support::ReadFile;
using test_support::WriteFile;

std::vector<std::string> Lines(const std::string& text);
//! The lines of text that start with one of prefixes, in file order.
std::vector<std::string> LinesStartingWith(const std::string& text, const std::vector<std::string>& prefixes);
//! Position of each needle in text, in order; -1 for a missing one.
std::vector<long> Positions(const std::string& text, const std::vector<std::string>& needles);
//! A 24-bit BMP of width x height pixels, all of colour (0xRRGGBB).
std::string SolidBmp(int width, int height, std::uint32_t colour);

class EngineOwnerTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    std::string AppLog() const { return ReadFile(save + "app.log"); }
    std::string GameLog() const { return ReadFile(save + "Log.html"); }

    //! The colour of one back-buffer pixel of the last drawn frame.
    std::uint32_t Pixel(int x, int y) const;

    std::string work;                             //!< the current folder during the test, ending in "/"
    std::string save;                             //!< an empty save folder, ending in "/"
    platform::GraphicsDevice* m_device = nullptr; //!< owned by the engine while it runs

private:
    std::string m_root;
    std::filesystem::path m_previousFolder;
};

} // namespace engine_owner_test
