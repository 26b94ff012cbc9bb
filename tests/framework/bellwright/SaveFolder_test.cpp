#include "framework/bellwright/SaveFolder.h"

#include "framework/services/CGameLog.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <utility>
#include <vector>

namespace
{

namespace fs = std::filesystem;

class SaveFolderTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_root = fs::path(testing::TempDir()) /
                 (std::string("SaveFolder_") + testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_root);
        fs::create_directories(m_root / "home");
        for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"})
        {
            const char* value = std::getenv(name);
            m_saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
        // Nothing below reaches the real home or system folders.
        setenv("HOME", (m_root / "home").c_str(), 1);
        unsetenv("XDG_DATA_HOME");
        unsetenv("XDG_STATE_HOME");
        SetCommonDataFolder((m_root / "missing-common").string());
        CGameLog::Instance()->SetFileName((m_root / "Log.html").string());
        CGameLog::Instance()->SetMachineDescriber([] { return SMachineDescription(); });
        CGameLog::Instance()->Start();
    }
    void TearDown() override
    {
        for (const auto& [name, value] : m_saved)
        {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        SetCommonDataFolder(std::string());
        CGameLog::Instance()->SetFileName(std::string());
        fs::remove_all(m_root);
    }

    fs::path Folder(const std::string& name)
    {
        fs::create_directories(m_root / name);
        return m_root / name;
    }
    std::string GameLog() const { return test_support::ReadFile(m_root / "Log.html"); }

    fs::path m_root;
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

TEST_F(SaveFolderTest, TakesTheFirstWritableFolderInOrder)
{
    const fs::path data = Folder("data");
    const fs::path common = Folder("common");
    const fs::path state = Folder("state");
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    setenv("XDG_STATE_HOME", state.c_str(), 1);
    SetCommonDataFolder(common.string());

    EXPECT_EQ(FindSaveFolder("Maker\\Product\\", "."), data.string() + "/Maker/Product/");
    EXPECT_TRUE(fs::is_directory(data / "Maker" / "Product"));
    EXPECT_FALSE(fs::exists(data / "Maker" / "Product" / "writetest.dat"));
    EXPECT_FALSE(fs::exists(common / "Maker"));

    // A data folder that cannot be made is skipped.
    std::ofstream(m_root / "in-the-way") << "a file";
    setenv("XDG_DATA_HOME", (m_root / "in-the-way" / "data").c_str(), 1);
    EXPECT_EQ(FindSaveFolder("Maker\\Product\\", "."), common.string() + "/Maker/Product/");

    // The machine-wide folder is never made.
    SetCommonDataFolder((m_root / "no-common").string());
    EXPECT_EQ(FindSaveFolder("Maker\\Product\\", "."), state.string() + "/Maker/Product/");
    EXPECT_FALSE(fs::exists(m_root / "no-common"));
    EXPECT_EQ(GameLog().find("Unable to find suitable folder"), std::string::npos);
}

TEST_F(SaveFolderTest, AnUnwritableFolderPassesToTheNextButKeepsItsSubFolders)
{
    const fs::path data = Folder("data");
    const fs::path common = Folder("common");
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    SetCommonDataFolder(common.string());
    // A file where the product folder belongs makes the data folder unusable, even for root.
    fs::create_directories(data / "Maker");
    std::ofstream(data / "Maker" / "Product") << "in the way";

    EXPECT_EQ(FindSaveFolder("Maker\\Product", "."), common.string() + "/Maker/Product/");
    EXPECT_TRUE(fs::is_regular_file(data / "Maker" / "Product"));
}

TEST_F(SaveFolderTest, AFreshAccountGetsItsDataFolderMadeForTheOwnerOnly)
{
    const fs::path share = m_root / "home" / ".local" / "share";
    ASSERT_FALSE(fs::exists(m_root / "home" / ".local"));
    EXPECT_EQ(FindSaveFolder("Maker\\Product\\", "."), share.string() + "/Maker/Product/");
    EXPECT_EQ(fs::status(share).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(GameLog().find("Unable to find suitable folder"), std::string::npos);
}

TEST_F(SaveFolderTest, DefaultsToTheHomeFoldersWhenTheVariablesAreUnsetOrRelative)
{
    const fs::path home = m_root / "home";
    std::ofstream(m_root / "in-the-way") << "a file";
    setenv("XDG_DATA_HOME", (m_root / "in-the-way" / "data").c_str(), 1);
    setenv("XDG_STATE_HOME", "relative/state", 1);
    EXPECT_EQ(FindSaveFolder("Maker\\Product\\", "."), (home / ".local" / "state").string() + "/Maker/Product/");

    setenv("XDG_DATA_HOME", "relative/data", 1);
    EXPECT_EQ(FindSaveFolder("Maker\\Product\\", "."), (home / ".local" / "share").string() + "/Maker/Product/");
}

TEST_F(SaveFolderTest, FallsBackToTheWorkingFolderWithAWarning)
{
    unsetenv("HOME");
    for (const auto& [fallback, expected] :
         {std::pair<std::string, std::string>{".", "./"}, {"", "./"}, {"saves", "saves/"}, {"saves/", "saves/"}})
        EXPECT_EQ(FindSaveFolder("Maker\\Product\\", fallback), expected);
    EXPECT_NE(GameLog().find("Unable to find suitable folder to save data."), std::string::npos);
}

TEST_F(SaveFolderTest, UsesExistingSubFoldersWhateverTheirLetterCase)
{
    const fs::path data = Folder("data");
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    fs::create_directories(data / "maker");
    EXPECT_EQ(FindSaveFolder("Maker\\Product\\", "."), data.string() + "/maker/Product/");
    EXPECT_FALSE(fs::exists(data / "Maker"));
}

TEST_F(SaveFolderTest, TheWriteTestReplacesAndRemovesAStaleFile)
{
    const fs::path folder = Folder("plain");
    std::ofstream(folder / "writetest.dat") << "left by a crash";
    EXPECT_TRUE(TestFolderWritable(folder.string() + "/"));
    EXPECT_FALSE(fs::exists(folder / "writetest.dat"));

    EXPECT_FALSE(TestFolderWritable((m_root / "absent").string() + "/"));
}

TEST_F(SaveFolderTest, CreateFolderPathMakesEveryLevel)
{
    const fs::path base = Folder("levels");
    EXPECT_EQ(CreateFolderPath(base.string() + "\\a\\b/c"), base.string() + "/a/b/c/");
    EXPECT_TRUE(fs::is_directory(base / "a" / "b" / "c"));
}

} // namespace
