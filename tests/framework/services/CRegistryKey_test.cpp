/*
 * Tests registry keys kept by a process-wide store, which holds them either in memory or in a text
 * file of [Key] sections and name=value lines. SetUp and TearDown switch the store back to memory
 * around each test. The tests open keys, set and read string values, and create sub-keys. They
 * then check file round trips, skipped damaged lines and writes that fail.
 */
#include "framework/services/CRegistryKey.h"

#include "framework/services/CGameLog.h"
#include "framework/services/CRegistryStore.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{

class RegistryKeyTest : public testing::Test
{
protected:
    void SetUp() override { CRegistryStore::Instance().UseMemory(); }
    void TearDown() override { CRegistryStore::Instance().UseMemory(); }
};

TEST_F(RegistryKeyTest, OpensKeysAndKeepsTheirValues)
{
    CRegistryKey key("Control Panel\\Desktop");
    ASSERT_TRUE(key.IsOpen());
    // The first opening of a path reports the key as new, and a value never set reads as "".
    EXPECT_TRUE(key.IsNew());
    EXPECT_EQ(key.GetString("Wallpaper"), "");
    EXPECT_TRUE(key.SetString("Wallpaper", "/home/u/wall.bmp"));
    EXPECT_EQ(key.GetString("Wallpaper"), "/home/u/wall.bmp");

    // Keys and value names compare without letter case, as in the Windows registry.
    CRegistryKey again("control panel\\DESKTOP");
    EXPECT_TRUE(again.IsOpen());
    // The same key opened again is no longer new.
    EXPECT_FALSE(again.IsNew());
    EXPECT_EQ(again.GetString("WALLPAPER"), "/home/u/wall.bmp");
}

TEST_F(RegistryKeyTest, ReadsLongValuesWholeAndStopsAtAZeroByte)
{
    CRegistryKey key("Software\\Test");
    // 300 characters, read back whole.
    const std::string longValue(300, 'v');
    ASSERT_TRUE(key.SetString("Long", longValue));
    EXPECT_EQ(key.GetString("Long"), longValue);
    // The stored string holds a zero byte after "ab", and reading stops there.
    ASSERT_TRUE(key.SetString("Zero", std::string("ab\0cd", 5)));
    EXPECT_EQ(key.GetString("Zero"), "ab");
}

TEST_F(RegistryKeyTest, SubKeysAreAlwaysNewAndLiveBelowTheirParent)
{
    CRegistryKey parent("Software\\Maker");
    // The child's path is the parent's path, a backslash and the given name.
    CRegistryKey child = parent.CreateSubKey("Product");
    ASSERT_TRUE(child.IsOpen());
    EXPECT_TRUE(child.IsNew());
    ASSERT_TRUE(child.SetString("Name", "value"));

    // Opening the full path directly reaches the key the parent created.
    CRegistryKey direct("Software\\Maker\\Product");
    EXPECT_FALSE(direct.IsNew());
    EXPECT_EQ(direct.GetString("Name"), "value");
    // CreateSubKey reports new even for a sub-key that already exists.
    EXPECT_TRUE(parent.CreateSubKey("Product").IsNew());
}

TEST_F(RegistryKeyTest, KeepsKeysInItsFileAcrossRuns)
{
    const std::filesystem::path folder = test_support::CurrentTestFolder("RegistryKey_");
    // Removing the folder first means the key starts new, whatever an earlier run left there.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string file = (folder / "registry.txt").string();

    CRegistryStore::Instance().UseFile(file);
    {
        CRegistryKey key("Control Panel\\Desktop");
        // The name holds an '=' and the value holds a newline, a percent sign and brackets, all of
        // which must survive the file format.
        ASSERT_TRUE(key.SetString("Odd=Name", "line1\nline2 100% [x]"));
        ASSERT_TRUE(key.SetString("Plain", "1"));
    }
    // Using the same file again reloads it, as a new run would.
    CRegistryStore::Instance().UseFile(file);
    CRegistryKey key("Control Panel\\Desktop");
    EXPECT_FALSE(key.IsNew());
    EXPECT_EQ(key.GetString("Odd=Name"), "line1\nline2 100% [x]");
    EXPECT_EQ(key.GetString("Plain"), "1");
    std::filesystem::remove_all(folder);
}

TEST_F(RegistryKeyTest, SkipsDamagedLinesOfItsFile)
{
    const std::filesystem::path folder = test_support::CurrentTestFolder("RegistryKey_");
    std::filesystem::create_directories(folder);
    const std::string file = (folder / "registry.txt").string();
    // There are three damaged lines: a value before any section, a line without '=', and a section
    // header without its closing bracket. The good line under [Key] still loads.
    std::ofstream(file) << "orphan=1\r\n[Key]\r\nno equals sign\r\ngood=yes\r\n[broken\r\n";

    CGameLog::Instance()->SetFileName((folder / "Log.html").string());
    CGameLog::Instance()->SetMachineDescriber([] { return SMachineDescription(); });
    // The log is started in the test folder so its count of skipped lines can be read.
    CGameLog::Instance()->Start();

    CRegistryStore::Instance().UseFile(file);
    CRegistryKey key("Key");
    EXPECT_FALSE(key.IsNew());
    EXPECT_EQ(key.GetString("good"), "yes");
    // The orphan value belongs to no section, so Key does not have it.
    EXPECT_EQ(key.GetString("orphan"), "");

    EXPECT_NE(test_support::ReadFile(folder / "Log.html").find("Failed to read registry file: 3 damaged lines skipped"),
              std::string::npos);
    CGameLog::Instance()->SetFileName(std::string());
    std::filesystem::remove_all(folder);
}

TEST_F(RegistryKeyTest, AValueThatCannotBeWrittenKeepsTheOldOne)
{
    const std::filesystem::path folder = test_support::CurrentTestFolder("RegistryKey_");
    std::filesystem::create_directories(folder);
    CRegistryStore::Instance().UseFile((folder / "registry.txt").string());
    CRegistryKey key("Software\\Test");
    ASSERT_TRUE(key.SetString("Name", "old"));

    // With the folder gone the file cannot be written, so SetString fails and the value already
    // held stays.
    std::filesystem::remove_all(folder);
    EXPECT_FALSE(key.SetString("Name", "new"));
    EXPECT_EQ(key.GetString("Name"), "old");
}

TEST_F(RegistryKeyTest, AKeyThatCannotBeStoredStaysClosed)
{
    // The store's file lies in a folder that does not exist, so no new key can be written.
    const std::filesystem::path folder = test_support::CurrentTestFolder("RegistryKey_");
    std::filesystem::remove_all(folder);
    // Nothing creates the folder, so the store cannot write the file.
    CRegistryStore::Instance().UseFile((folder / "registry.txt").string());

    CRegistryKey key("Software\\Test");
    EXPECT_FALSE(key.IsOpen());
    // A key that failed to open is neither open nor new.
    EXPECT_FALSE(key.IsNew());
    EXPECT_EQ(key.GetString("Any"), "");
    EXPECT_FALSE(key.SetString("Any", "value"));

    CRegistryKey sub = key.CreateSubKey("Sub");
    EXPECT_FALSE(sub.IsOpen());
    // A sub-key of a closed key stays closed, yet reports new.
    EXPECT_TRUE(sub.IsNew());
    EXPECT_EQ(sub.GetString("Any"), "");
}

} // namespace
