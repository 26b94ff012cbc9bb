/*
 * Checks the path helpers. The string-splitting functions are checked against a table,
 * GetAbsolutePath against the executable folder, and FileExists against real files made in a
 * per-test folder that is deleted at the end.
 */
#include "framework/services/PathUtils.h"

#include "platform/Paths.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace
{

TEST(PathUtils, TakesPathsApart)
{
    // Both separators are recognised, even mixed. The extension is what follows the last dot in
    // the name only: "a.tar.gz" gives "gz", while "dir.d/noext" gives none. A root file keeps "/"
    // as its folder, a doubled separator still yields folder "a", and empty input yields all empty
    // parts.
    const struct
    {
        const char* path;
        const char* folder;
        const char* name;
        const char* extension;
    } cases[] = {
        {"data/Textures/wall.png", "data/Textures", "wall.png", "png"},
        {"data\\Textures\\wall.png", "data\\Textures", "wall.png", "png"},
        {"data\\Textures/a.tar.gz", "data\\Textures", "a.tar.gz", "gz"},
        {"wall.png", "", "wall.png", "png"},
        {"noext", "", "noext", ""},
        {"dir.d/noext", "dir.d", "noext", ""},
        {"/wall.png", "/", "wall.png", "png"},
        {"a//b.x", "a", "b.x", "x"},
        {"", "", "", ""},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(ExtractFilePath(c.path), c.folder) << c.path;
        EXPECT_EQ(ExtractFileName(c.path), c.name) << c.path;
        EXPECT_EQ(ExtractFileExtention(c.path), c.extension) << c.path;
    }
}

TEST(PathUtils, GetAbsolutePathPutsTheExecutableFolderBeforeRelativePaths)
{
    // The executable folder is joined with no separator added, and backslashes become forward
    // slashes. An absolute path gets no prefix but is still converted.
    std::string relative = "data/users.xml";
    GetAbsolutePath(relative);
    EXPECT_EQ(relative, platform::ExecutableFolder() + "data/users.xml");

    std::string windowsStyle = "data\\sub\\users.xml";
    GetAbsolutePath(windowsStyle);
    EXPECT_EQ(windowsStyle, platform::ExecutableFolder() + "data/sub/users.xml");

    std::string absolute = "/tmp\\x.xml";
    GetAbsolutePath(absolute);
    EXPECT_EQ(absolute, "/tmp/x.xml");
}

TEST(PathUtils, FileExistsIgnoresLetterCaseAndSeparators)
{
    // Lookups with other letter case and backslashes still find Sub/File.TXT. A folder counts as
    // existing, and an empty path does not.
    const std::filesystem::path folder = test_support::CurrentTestFolder("PathUtils_");
    std::filesystem::create_directories(folder / "Sub");
    std::ofstream(folder / "Sub" / "File.TXT") << "x";

    EXPECT_TRUE(FileExists((folder / "Sub" / "File.TXT").string()));
    EXPECT_TRUE(FileExists(folder.string() + "\\sub\\file.txt"));
    EXPECT_TRUE(FileExists(folder.string()));
    EXPECT_FALSE(FileExists(folder.string() + "/Sub/missing.txt"));
    EXPECT_FALSE(FileExists(""));
    std::filesystem::remove_all(folder);
}

} // namespace
