#pragma once

#include "framework/tarn/CEntityManager.h"
#include "framework/tarn/SEngineServices.h"
#include "framework/services/CGameLog.h"
#include "tests/engine/oakPixelTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include "tests/support/TestPaths.h"
#include "tests/support/TestFiles.h"

// Movie and Flash entity tests run on the real OpenGL device, headless, with an entity manager of their own, a
// game log in a fresh folder and that folder for the files a test writes.

namespace media_test
{

//! A file of tests/framework/tarn/fixtures.
inline std::string Fixture(const std::string& name)
{
    return TestFixture("framework/tarn", name);
}

using test_support::ReadFile;

class MediaTest : public pixel_test::oakPixelTest
{
protected:
    void SetUp() override
    {
        pixel_test::oakPixelTest::SetUp();
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        m_folder = std::filesystem::temp_directory_path() /
                   (std::string("oak_media_") + test->test_suite_name() + "_" + test->name());
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        CGameLog* log = CGameLog::Instance();
        log->SetMachineDescriber([] { return SMachineDescription{}; });
        log->SetFileName((m_folder / "Log.html").string());
        log->Start();
        manager = std::make_unique<TarnFramework::CEntityManager>();
        TarnFramework::EngineServices()->entityManager = manager.get();
    }

    void TearDown() override
    {
        manager.reset();
        TarnFramework::EngineServices()->entityManager = nullptr;
        CGameLog::Instance()->SetFileName("");
        std::filesystem::remove_all(m_folder);
        pixel_test::oakPixelTest::TearDown();
    }

    std::string GameLog() const { return ReadFile((m_folder / "Log.html").string()); }

    //! A path in the test's folder.
    std::string Path(const std::string& leaf) const { return (m_folder / leaf).string(); }

    //! Writes bytes to a file in the test's folder and returns its path.
    std::string WriteFile(const std::string& leaf, const std::string& bytes) const
    {
        std::ofstream(Path(leaf), std::ios::binary) << bytes;
        return Path(leaf);
    }

    //! The texel (x, y) of a texture, read through a lock.
    DWORD Texel(HTEXTURE texture, int x, int y)
    {
        const DWORD* texels = oak->Texture_Lock(texture, true);
        EXPECT_NE(texels, nullptr);
        if (texels == nullptr)
            return 0;
        const DWORD texel = texels[y * oak->Texture_GetWidth(texture, false) + x];
        oak->Texture_Unlock(texture);
        return texel;
    }

    std::unique_ptr<TarnFramework::CEntityManager> manager;

private:
    std::filesystem::path m_folder;
};

} // namespace media_test
