/*
 * Tests the desktop extras against a temporary game folder and home, with the registry kept in
 * memory and a fake platform supplying the desktop size. The tests cover how the wallpaper suffix
 * is chosen, where the module folder is, and how the wallpaper and screen saver land in the
 * "Control Panel\Desktop" key. They also cover copying a resource into the documents folder, and
 * calling all three extras from Lua. Each test reads back either the registry values or the files
 * written, and failures are checked through the log text.
 */
#include "src/Base/DesktopExtras.h"

#include "framework/services/CRegistryKey.h"
#include "framework/services/CRegistryStore.h"
#include "framework/services/ScriptBinding.h"
#include "tests/framework/tarn/EntityTestFixture.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/ScopedEnvironment.h"

#include "platform/Paths.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace
{

namespace fs = std::filesystem;

// Every test runs in temporary folders: the user's home (HOME, XDG_CONFIG_HOME), and the game's files in a
// fresh folder beside the test program, since the functions take names relative to the executable's folder.
class DesktopExtrasTest : public entity_test::EntityTest
{
protected:
    void SetUp() override
    {
        EntityTest::SetUp();
        // The functions under test write their registry values to memory. TearDown calls this
        // again, so both ends of a test use the memory store.
        CRegistryStore::Instance().UseMemory();
        // The desktop size the wallpaper choice reads comes from m_platform.desktop. TearDown
        // clears this pointer before the fixture, and with it m_platform, is destroyed.
        platform::SetPlatform(&m_platform);
        // mkdtemp rewrites the trailing XXXXXX in place, so it needs the string's writable buffer.
        // It returns null on failure, and the ASSERT then stops SetUp.
        std::string pattern = GetModuleFolder() + "oak_extras_XXXXXX";
        ASSERT_NE(mkdtemp(&pattern[0]), nullptr);
        m_game = pattern;
        // Only the last component is kept, for example "oak_extras_ab12Cd", so Name("x") becomes
        // "oak_extras_ab12Cd/x" relative to the executable's folder.
        m_gameName = fs::path(m_game).filename().string();
        pattern = (fs::temp_directory_path() / "oak_home_XXXXXX").string();
        ASSERT_NE(mkdtemp(&pattern[0]), nullptr);
        m_home = pattern;
        // With XDG_CONFIG_HOME unset, the documents folder is looked up from HOME, including
        // $HOME/.config/user-dirs.dirs in the copy test.
        m_environment.Set("HOME", m_home);
        m_environment.Unset("XDG_CONFIG_HOME");
    }

    void TearDown() override
    {
        platform::SetPlatform(nullptr);
        CRegistryStore::Instance().UseMemory();
        // The game folder lies beside the test program rather than in the temp directory, so it is
        // removed here or it would stay there.
        fs::remove_all(m_game);
        fs::remove_all(m_home);
        EntityTest::TearDown();
    }

    //! Writes a file of the game, named relative to the game's folder; returns its full path.
    std::string GameFile(const std::string& relative, const std::string& text)
    {
        const fs::path path = fs::path(m_game) / relative;
        fs::create_directories(path.parent_path());
        // The temporary stream is destroyed, and so flushed and closed, at the end of this
        // statement, so the file is complete before its path is returned.
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

    //! The name the scripts pass for a file of the game.
    std::string Name(const std::string& relative) const { return m_gameName + "/" + relative; }

    static std::string Read(const std::string& path) { return test_support::ReadFile(path); }

    static std::string DesktopValue(const std::string& name)
    {
        // Reads the same key the extras write. A value never set reads as an empty string.
        return CRegistryKey("Control Panel\\Desktop").GetString(name);
    }

    testing_support::FakePlatform m_platform;
    ScopedEnvironment m_environment;
    std::string m_game;     //!< the game's files, in the executable's folder
    std::string m_gameName; //!< its name
    std::string m_home;
};

// The cases pin the rule. 800x600 and anything smaller give -800x600, and 1024x768 gives its own
// name. Larger 4:3 screens such as 1600x1200 give -1280x960. Other shapes such as 1280x1024,
// 1920x1080 and 1280x800 give -1280x800.
TEST(DesktopExtras, TheWallpaperSuffixFollowsTheScreensShape)
{
    const struct
    {
        int width;
        int height;
        const char* suffix;
    } cases[] = {
        {1024, 768, "-1024x768.bmp"},  {800, 600, "-800x600.bmp"},    {640, 480, "-800x600.bmp"},
        {1280, 960, "-1280x960.bmp"},  {1600, 1200, "-1280x960.bmp"}, {1280, 1024, "-1280x800.bmp"},
        {1920, 1080, "-1280x800.bmp"}, {1280, 800, "-1280x800.bmp"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChooseWallpaperSuffix(c.width, c.height), c.suffix) << c.width << " x " << c.height;
}

TEST(DesktopExtras, TheModuleFolderIsTheExecutablesFolder)
{
    const std::string folder = GetModuleFolder();
    ASSERT_FALSE(folder.empty());
    // The trailing slash lets callers append a relative name directly, as the expected paths below
    // do.
    EXPECT_EQ(folder.back(), '/');
    EXPECT_TRUE(fs::is_directory(folder));
}

TEST_F(DesktopExtrasTest, TheWallpaperFittingTheScreenIsKeptAndTheDesktopLeftAlone)
{
    const std::string wide = GameFile("data/extras/wall-1280x800.bmp", "BM wide");
    GameFile("data/extras/wall-1024x768.bmp", "BM");

    // 1920x1080 is not 4:3, so the suffix is -1280x800 and the 1024x768 file is ignored.
    m_platform.desktop = {1920, 1080, 32};
    SetSystemWallpaper(Name("data/extras/wall"));
    EXPECT_EQ(DesktopValue("Wallpaper"), GetModuleFolder() + Name("data/extras/wall-1280x800.bmp"));
    // Compared as paths, so the check holds however the stored string separates its elements.
    EXPECT_EQ(fs::path(DesktopValue("Wallpaper")), fs::path(wide));
    EXPECT_NE(Log().find("leaves the desktop's own desktop wallpaper unchanged"), std::string::npos);

    // No bitmap for a 1600 x 1200 screen: logged, and the wallpaper kept before stays.
    m_platform.desktop = {1600, 1200, 32};
    SetSystemWallpaper(Name("data/extras/wall"));
    EXPECT_EQ(fs::path(DesktopValue("Wallpaper")), fs::path(wide));
    EXPECT_NE(Log().find("there is no bitmap " + GetModuleFolder() + Name("data/extras/wall-1280x960.bmp")),
              std::string::npos);
}

TEST_F(DesktopExtrasTest, TheScreenSaverIsKeptWhenItsFileExistsWhateverTheLengthOfItsPath)
{
    SetSystemScreenSaver(Name("missing.scr"));
    EXPECT_EQ(DesktopValue("SCRNSAVE.EXE"), "");
    EXPECT_NE(Log().find("Failed to set the screen saver"), std::string::npos);

    // The file's full path comes to over 300 characters, as the ASSERT below checks.
    const std::string deep =
        std::string(120, 'a') + "/" + std::string(120, 'b') + "/" + std::string(60, 'c') + "/Game Saver.scr";
    const std::string file = GameFile(deep, "saver");
    ASSERT_GT(file.size(), 300u);
    SetSystemScreenSaver(Name(deep));
    EXPECT_EQ(DesktopValue("SCRNSAVE.EXE"), file);
}

TEST_F(DesktopExtrasTest, AResourceIsCopiedIntoTheDocumentsFolderReplacingAnOlderCopy)
{
    GameFile("data/extras/poster.jpg", "new poster");
    fs::create_directories(m_home + "/Documents");
    std::ofstream(m_home + "/Documents/Poster.jpg") << "old poster";

    // A name with backslashes still finds the file written with slashes.
    SaveResourceIntoMyDocumetsFolder(Name("data\\extras\\poster.jpg"), "Poster.jpg");
    EXPECT_EQ(Read(m_home + "/Documents/Poster.jpg"), "new poster");
    // Exactly one entry means the copy replaced the old file and left no temporary file beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_home + "/Documents"), fs::directory_iterator()), 1)
        << "no partial copy is left behind";

    // The user-dirs file names another documents folder.
    fs::create_directories(m_home + "/.config");
    fs::create_directories(m_home + "/Papers");
    // $HOME in the user-dirs file is taken as the temporary home, so the copy goes to Papers
    // instead of Documents.
    std::ofstream(m_home + "/.config/user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n";
    SaveResourceIntoMyDocumetsFolder(Name("data/extras/poster.jpg"), "Poster.jpg");
    EXPECT_EQ(Read(m_home + "/Papers/Poster.jpg"), "new poster");
}

TEST_F(DesktopExtrasTest, FailedCopiesAreLoggedAndChangeNothing)
{
    GameFile("data/extras/poster.jpg", "poster");
    SaveResourceIntoMyDocumetsFolder(Name("data/extras/poster.jpg"), "Poster.jpg");
    EXPECT_FALSE(fs::exists(m_home + "/Documents")) << "the documents folder is never created";
    EXPECT_NE(Log().find("there is no documents folder"), std::string::npos);

    fs::create_directories(m_home + "/Documents");
    std::ofstream(m_home + "/Documents/Poster.jpg") << "kept";
    SaveResourceIntoMyDocumetsFolder(Name("data/extras/missing.jpg"), "Poster.jpg");
    EXPECT_EQ(Read(m_home + "/Documents/Poster.jpg"), "kept");

    // Each name holds a separator, is a parent reference or is empty, so it is logged with quotes
    // and nothing is written. The checks after the loop confirm nothing landed outside Documents
    // and Poster.jpg is still the only entry.
    for (const char* name : {"../escaped.jpg", "sub/Poster.jpg", "..\\escaped.jpg", "..", ""})
    {
        SaveResourceIntoMyDocumetsFolder(Name("data/extras/poster.jpg"), name);
        EXPECT_NE(Log().find(std::string("\"") + name + "\" is not a plain file name"), std::string::npos) << name;
    }
    EXPECT_FALSE(fs::exists(m_home + "/escaped.jpg"));
    EXPECT_EQ(std::distance(fs::directory_iterator(m_home + "/Documents"), fs::directory_iterator()), 1);
}

TEST_F(DesktopExtrasTest, ScriptsReachTheExtrasAsGlobalFunctions)
{
    GameFile("saver.scr", "saver");
    GameFile("poster.jpg", "poster");
    GameFile("wall-1024x768.bmp", "BM");
    fs::create_directories(m_home + "/Documents");
    // The Lua globals carry the same names as the C++ functions and take the same name strings.
    // The results are checked exactly as the direct calls are.
    Bellwright::CScriptManager::Instance()->RunString("SetSystemScreenSaver('" + Name("saver.scr") +
                                                      "')\n"
                                                      "SetSystemWallpaper('" +
                                                      Name("wall") +
                                                      "')\n"
                                                      "SaveResourceIntoMyDocumetsFolder('" +
                                                      Name("poster.jpg") + "', 'Poster.jpg')\n");
    EXPECT_EQ(DesktopValue("SCRNSAVE.EXE"), GetModuleFolder() + Name("saver.scr"));
    EXPECT_EQ(DesktopValue("Wallpaper"), GetModuleFolder() + Name("wall-1024x768.bmp"));
    EXPECT_EQ(Read(m_home + "/Documents/Poster.jpg"), "poster");
}

} // namespace
