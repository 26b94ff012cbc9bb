#pragma once

#include "framework/tarn/CEntityManager.h"
#include "framework/tarn/SEngineServices.h"
#include "framework/services/CGameLog.h"
#include "tests/engine/oakPixelTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include "tests/support/TestPaths.h"
#include "tests/support/TestFiles.h"

// Movie and Flash entity tests run on the real OpenGL device, headless, with an entity manager of their own, a
// game log in a fresh folder and that folder for the files a test writes.

namespace media_test
{

//! A file of tests/framework/tarn/fixtures.
std::string Fixture(const std::string& name);

using test_support::ReadFile;

class MediaTest : public pixel_test::oakPixelTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    std::string GameLog() const { return ReadFile((m_folder / "Log.html").string()); }

    //! A path in the test's folder.
    std::string Path(const std::string& leaf) const { return (m_folder / leaf).string(); }

    //! Writes bytes to a file in the test's folder and returns its path.
    std::string WriteFile(const std::string& leaf, const std::string& bytes) const;

    std::unique_ptr<TarnFramework::CEntityManager> manager;

private:
    std::filesystem::path m_folder;
};

} // namespace media_test
