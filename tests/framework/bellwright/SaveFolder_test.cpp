/*
 * Tests the search for a save folder. Each test points HOME, XDG_DATA_HOME, XDG_STATE_HOME and the
 * machine-wide common folder at places under a per-test root. It then calls FindSaveFolder with a
 * backslash product path and a fallback, and checks the folder returned, which folders were made
 * or left alone, and what reached the game log. The expected order of candidates is the data
 * folder, the common folder, the state folder, then the fallback. GetFolderWriteFault and
 * CreateFolderPath are also tested on their own at the end.
 */
#include "framework/bellwright/SaveFolder.h"

#include "framework/services/CGameLog.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <utility>
#include <vector>

#include <sys/stat.h>

namespace
{

namespace fs = std::filesystem;

class SaveFolderTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_root = test_support::CurrentTestFolder("SaveFolder_");
        // The root is removed first, so nothing left by an earlier run of the same test is found
        // by the search.
        fs::remove_all(m_root);
        fs::create_directories(m_root / "home");
        // Each variable's value, or the fact that it was unset, is kept so TearDown can restore it
        // exactly: an unset variable comes back unset, not empty.
        for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"})
        {
            const char* value = std::getenv(name);
            m_saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
        // Nothing below reaches the real home or system folders.
        setenv("HOME", (m_root / "home").c_str(), 1);
        unsetenv("XDG_DATA_HOME");
        unsetenv("XDG_STATE_HOME");
        // The common folder names a path that is never made, so a test reaches it only after
        // setting its own.
        SetCommonDataFolder((m_root / "missing-common").string());
        // The log is started before the test body runs, so entries written by FindSaveFolder land
        // in Log.html, which GameLog reads back.
        CGameLog::Instance()->SetFileName((m_root / "Log.html").string());
        // An empty SMachineDescription is logged in place of one describing this machine.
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
        // Clearing these paths leaves the shared log and common-folder setting with nothing
        // pointing into the root, which is removed next.
        SetCommonDataFolder(std::string());
        CGameLog::Instance()->SetFileName(std::string());
        fs::remove_all(m_root);
    }

    // Makes the folder and its parents if missing and returns its path, so calling it twice with
    // one name is harmless.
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

    // The backslash product path with a trailing separator comes back with slashes and a trailing
    // slash. The write test leaves no writetest.dat behind, and the common folder is not touched
    // once the data folder works.
    EXPECT_EQ(FindSaveFolder("Maker\\Product\\", "."), data.string() + "/Maker/Product/");
    EXPECT_TRUE(fs::is_directory(data / "Maker" / "Product"));
    EXPECT_FALSE(fs::exists(data / "Maker" / "Product" / "writetest.dat"));
    EXPECT_FALSE(fs::exists(common / "Maker"));

    // A data folder that cannot be made is skipped.
    std::ofstream(m_root / "in-the-way") << "a file";
    // A data folder placed below a regular file can never be created, so the search moves on to
    // the common folder.
    setenv("XDG_DATA_HOME", (m_root / "in-the-way" / "data").c_str(), 1);
    EXPECT_EQ(FindSaveFolder("Maker\\Product\\", "."), common.string() + "/Maker/Product/");

    // The machine-wide folder is never made.
    SetCommonDataFolder((m_root / "no-common").string());
    // With the common folder missing, the state folder comes next; no failure is logged, because a
    // folder was found.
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
    // A regular file named Product sits where the folder belongs, so creating anything inside it
    // fails with ENOTDIR whatever the caller's rights.
    std::ofstream(data / "Maker" / "Product") << "in the way";

    // Without a trailing backslash the result still ends in a slash.
    EXPECT_EQ(FindSaveFolder("Maker\\Product", "."), common.string() + "/Maker/Product/");
    EXPECT_TRUE(fs::is_regular_file(data / "Maker" / "Product"));
    // The switch is logged with the folder passed over and why.
    EXPECT_NE(GameLog().find("Saving to " + common.string() + "/Maker/Product/ instead of " + data.string() +
                             "/Maker/Product/ (a file cannot be created there: Not a directory)"),
              std::string::npos)
        << GameLog();
}

TEST_F(SaveFolderTest, WhyNoFolderCouldBeUsedReachesTheLogThatStartsLater)
{
    // The save folder is looked for before the log can start, since the log lives in it.
    CGameLog::Instance()->SetFileName((m_root / "not-yet" / "Log.html").string());
    // The log's folder does not exist yet, so this Start cannot write. With HOME unset and the
    // common folder missing, every candidate fails and the fallback "." becomes "./".
    CGameLog::Instance()->Start();
    unsetenv("HOME");
    EXPECT_EQ(FindSaveFolder("Maker\\Product\\", "."), "./");

    // Starting the log again on a writable file must bring in the failure recorded earlier, with
    // each candidate and its reason.
    CGameLog::Instance()->SetFileName((m_root / "Log.html").string());
    CGameLog::Instance()->Start();
    EXPECT_NE(GameLog().find("Unable to find suitable folder to save data."), std::string::npos);
    EXPECT_NE(GameLog().find("No save folder can be used: a user folder (HOME is not set) (the folder is missing "
                             "and cannot be made) " +
                             (m_root / "missing-common").string() + "/Maker/Product/ (the folder is missing"),
              std::string::npos)
        << GameLog();
}

TEST_F(SaveFolderTest, AFreshAccountGetsItsDataFolderMadeForTheOwnerOnly)
{
    const fs::path share = m_root / "home" / ".local" / "share";
    ASSERT_FALSE(fs::exists(m_root / "home" / ".local"));
    EXPECT_EQ(FindSaveFolder("Maker\\Product\\", "."), share.string() + "/Maker/Product/");
    // The share folder made for the account must have owner bits only (0700): the mask drops any
    // special bits before the comparison.
    EXPECT_EQ(fs::status(share).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(GameLog().find("Unable to find suitable folder"), std::string::npos);
}

TEST_F(SaveFolderTest, DefaultsToTheHomeFoldersWhenTheVariablesAreUnsetOrRelative)
{
    const fs::path home = m_root / "home";
    std::ofstream(m_root / "in-the-way") << "a file";
    // The data folder cannot be made and the relative XDG_STATE_HOME is ignored, so after the
    // missing common folder the state folder is home/.local/state.
    setenv("XDG_DATA_HOME", (m_root / "in-the-way" / "data").c_str(), 1);
    setenv("XDG_STATE_HOME", "relative/state", 1);
    EXPECT_EQ(FindSaveFolder("Maker\\Product\\", "."), (home / ".local" / "state").string() + "/Maker/Product/");

    // A relative XDG_DATA_HOME is replaced by home/.local/share, which can be made, so the search
    // stops there.
    setenv("XDG_DATA_HOME", "relative/data", 1);
    EXPECT_EQ(FindSaveFolder("Maker\\Product\\", "."), (home / ".local" / "share").string() + "/Maker/Product/");
}

TEST_F(SaveFolderTest, FallsBackToTheWorkingFolderWithAWarning)
{
    unsetenv("HOME");
    // The fallback gets a trailing slash only when it lacks one, and an empty fallback counts as
    // the working folder.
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
    // The existing lower-case "maker" is reused instead of making "Maker" beside it. The missing
    // "Product" is made with the case given.
    EXPECT_EQ(FindSaveFolder("Maker\\Product\\", "."), data.string() + "/maker/Product/");
    EXPECT_FALSE(fs::exists(data / "Maker"));
}

TEST_F(SaveFolderTest, TheWriteTestCreatesItsOwnFileAndNeverWritesThroughALink)
{
    const fs::path target = m_root / "precious.txt";
    struct Case
    {
        const char* what;
        std::function<void(const fs::path&)> make;
    };
    const Case cases[] = {
        {"a file left by a crash", [](const fs::path& path) { std::ofstream(path) << "left by a crash"; }},
        {"a link to a file elsewhere", [&](const fs::path& path) { fs::create_symlink(target, path); }},
        {"a link to nowhere", [&](const fs::path& path) { fs::create_symlink(m_root / "nowhere", path); }},
        {"a FIFO", [](const fs::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
    };
    // Whatever stands under writetest.dat, the write test must report no fault and remove the
    // entry. It must not write through a link to its target, nor create the path a dangling link
    // names.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::ofstream(target, std::ios::trunc) << "precious";
        const fs::path folder = Folder("plain");
        c.make(folder / "writetest.dat");
        // An empty string means the folder can take files.
        EXPECT_EQ(GetFolderWriteFault(folder.string() + "/"), "");
        EXPECT_FALSE(fs::exists(fs::symlink_status(folder / "writetest.dat")));
        EXPECT_EQ(test_support::ReadFile(target), "precious");
        EXPECT_FALSE(fs::exists(m_root / "nowhere"));
    }

    // A folder of that name stays, and the folder cannot take the game's files.
    fs::create_directories(m_root / "plain" / "writetest.dat" / "inside");
    // A folder named writetest.dat that holds content cannot be removed, so a fault is reported
    // and the folder is kept as it was.
    EXPECT_NE(GetFolderWriteFault((m_root / "plain").string() + "/"), "");
    EXPECT_TRUE(fs::exists(m_root / "plain" / "writetest.dat" / "inside"));
    // The fault for a missing folder is a reason followed by the system's error text.
    EXPECT_EQ(GetFolderWriteFault((m_root / "absent").string() + "/"),
              "a file cannot be created there: No such file or directory");
}

TEST_F(SaveFolderTest, CreateFolderPathMakesEveryLevel)
{
    const fs::path base = Folder("levels");
    // Both separators are accepted, even mixed in one path, and the result uses slashes with a
    // trailing one.
    EXPECT_EQ(CreateFolderPath(base.string() + "\\a\\b/c"), base.string() + "/a/b/c/");
    EXPECT_TRUE(fs::is_directory(base / "a" / "b" / "c"));
}

} // namespace
