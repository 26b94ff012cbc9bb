#pragma once

#include "framework/services/CGameLog.h"

#include "tests/engine/oakPixelTest.h"
#include "tests/framework/services/ImageFiles.h"
#include "tests/support/TestFiles.h"

#include <filesystem>
#include <string>

// Texture tests run on the real OpenGL device, headless, with a fresh folder of image files and a game log of
// their own.

namespace texture_test
{

class TextureTest : public pixel_test::oakPixelTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    //! The folder holding the test's image files, without a final "/".
    std::string Textures() const { return (m_folder / "Textures").string(); }
    std::string Texture(const std::string& leaf) const { return Textures() + "/" + leaf; }

    std::string GameLog() const { return test_support::ReadFile(m_folder / "Log.html"); }

    //! A PNG of w x h pixels of one colour.
    void WritePng(const std::string& leaf, int w, int h, DWORD colour = 0xFFFFFFFF);

private:
    std::filesystem::path m_folder;
};

} // namespace texture_test
