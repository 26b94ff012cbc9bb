#pragma once

#include "framework/services/CGameLog.h"
#include "tests/support/TestPaths.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// Tests of the saved player data: each test gets a fresh folder under /tmp and its own game log there.

namespace player_files_test
{

using test_support::ReadFile;
using test_support::WriteFile;

//! A golden file of tests/src/Base/GameManager/fixtures.
inline std::string Golden(const std::string& name)
{
    return ReadFile(TestFixture("src/Base/GameManager", name));
}

class TempFolderTest : public testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/oak_players_XXXXXX";
        folder = ::mkdtemp(pattern);
        CGameLog::Instance()->SetFileName((folder / "Log.html").string());
        CGameLog::Instance()->SetMachineDescriber([] { return SMachineDescription(); });
        CGameLog::Instance()->Start();
    }

    void TearDown() override
    {
        CGameLog::Instance()->SetFileName(std::string());
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    std::string GameLog() const { return ReadFile(folder / "Log.html"); }
    std::string Path(const std::string& name) const { return (folder / name).string(); }

    std::filesystem::path folder;
};

} // namespace player_files_test
