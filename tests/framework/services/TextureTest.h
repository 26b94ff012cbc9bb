#pragma once

#include "framework/services/CGameLog.h"

#include "tests/engine/oakPixelTest.h"
#include "tests/framework/services/ImageFiles.h"
#include "tests/support/TestFiles.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// Texture tests run on the real OpenGL device, headless, with a fresh folder of image files and a game log of
// their own.

namespace texture_test
{

class TextureTest : public pixel_test::oakPixelTest
{
protected:
    void SetUp() override
    {
        pixel_test::oakPixelTest::SetUp();
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        m_folder = std::filesystem::temp_directory_path() /
                   (std::string("oak_textures_") + test->test_suite_name() + "_" + test->name());
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder / "Textures");
        CGameLog* log = CGameLog::Instance();
        log->SetMachineDescriber([] { return SMachineDescription{}; });
        log->SetFileName((m_folder / "Log.html").string());
        log->Start();
    }

    void TearDown() override
    {
        CGameLog::Instance()->SetFileName("");
        std::filesystem::remove_all(m_folder);
        pixel_test::oakPixelTest::TearDown();
    }

    //! The folder holding the test's image files, without a final "/".
    std::string Textures() const { return (m_folder / "Textures").string(); }
    std::string Texture(const std::string& leaf) const { return Textures() + "/" + leaf; }

    std::string GameLog() const { return test_support::ReadFile(m_folder / "Log.html"); }

    //! A PNG of w x h pixels of one colour.
    void WritePng(const std::string& leaf, int w, int h, DWORD colour = 0xFFFFFFFF)
    {
        ASSERT_TRUE(image_files::WritePng(Texture(leaf), w, h, [colour](int, int) { return colour; }));
    }

    //! The texel (x, y) of a texture, read through a lock.
    DWORD Texel(HTEXTURE texture, int x, int y)
    {
        const DWORD* texels = oak->Texture_Lock(texture, true, 0, 0, 0, 0);
        EXPECT_NE(texels, nullptr);
        if (texels == nullptr)
            return 0;
        const DWORD texel = texels[y * oak->Texture_GetWidth(texture, false) + x];
        oak->Texture_Unlock(texture);
        return texel;
    }

private:
    std::filesystem::path m_folder;
};

} // namespace texture_test
