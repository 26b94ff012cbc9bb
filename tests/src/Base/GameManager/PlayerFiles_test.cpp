/*
 * Tests the helpers that guard saved player files: which player names may become file names, how a
 * path's access is classified, how a damaged file is renamed aside, and how state file names turn
 * back into player names. File tests run in a fresh temporary folder and check what the game log
 * written there reports.
 */
#include "src/Base/GameManager/PlayerFiles.h"

#include "tests/src/Base/GameManager/PlayerFilesTest.h"

#include <gtest/gtest.h>

namespace
{

using player_files_test::ReadFile;
using player_files_test::TempFolderTest;
using player_files_test::WriteFile;
namespace fs = std::filesystem;

TEST(PlayerNames, OnlyNamesThatStayInsideTheDataFolderAreAccepted)
{
    // Each name pairs with the fault text expected back, and an empty text means the name is
    // accepted. Quotes, ampersands, angle brackets, single dots and high bytes pass, and 200 bytes
    // is the limit, so 201 fails.
    const std::pair<std::string, const char*> cases[] = {
        {"Alpha", ""},
        {"Zo\xEB & \"Co\" <1>", ""},
        {"a.b", ""},
        {std::string(200, 'n'), ""},
        {"", "the name is empty"},
        {std::string(201, 'n'), "the name is longer than 200 bytes"},
        {"../etc", "the name holds a path separator"},
        {"a\\b", "the name holds a path separator"},
        {"..", "the name holds \"..\""},
        {"a..b", "the name holds \"..\""},
        {"tab\there", "the name holds a control character"},
        {"line\n", "the name holds a control character"},
        {"del\x7F", "the name holds a control character"},
        {std::string("nul\0x", 5), "the name holds a control character"},
    };
    for (const auto& [name, fault] : cases)
        EXPECT_EQ(GetPlayerNameFault(name), fault) << name;
}

class PlayerFilesTest : public TempFolderTest
{
};

// A missing parent folder still reads as Missing and a directory under the name as Unreadable,
// while file.xml finds File.xml.
TEST_F(PlayerFilesTest, FilesAreMissingUnreadableOrReadable)
{
    EXPECT_EQ(GetFileAccess(Path("none.xml")), EFileAccess::Missing);
    EXPECT_EQ(GetFileAccess(Path("none/deeper.xml")), EFileAccess::Missing);
    WriteFile(folder / "File.xml", "x");
    EXPECT_EQ(GetFileAccess(Path("file.xml")), EFileAccess::Readable) << "letter case is ignored";
    fs::create_directories(folder / "folder.xml");
    EXPECT_EQ(GetFileAccess(Path("folder.xml")), EFileAccess::Unreadable);
}

// The first move takes the suffix .damaged and later ones .damaged-2 and .damaged-3, so no earlier
// copy is overwritten. A missing source returns false and is logged.
TEST_F(PlayerFilesTest, DamagedFilesMoveAsideWithoutReplacingEarlierOnes)
{
    for (const char* content : {"first", "second", "third"})
    {
        WriteFile(folder / "users.xml", content);
        EXPECT_TRUE(MoveFileAside(Path("users.xml")));
    }
    EXPECT_FALSE(fs::exists(folder / "users.xml"));
    EXPECT_EQ(ReadFile(folder / "users.xml.damaged"), "first");
    EXPECT_EQ(ReadFile(folder / "users.xml.damaged-2"), "second");
    EXPECT_EQ(ReadFile(folder / "users.xml.damaged-3"), "third");
    EXPECT_NE(GameLog().find("Moved the file " + Path("users.xml") + " aside to "), std::string::npos);

    EXPECT_FALSE(MoveFileAside(Path("none.xml")));
    EXPECT_NE(GameLog().find("Failed to move a file aside"), std::string::npos);
}

TEST_F(PlayerFilesTest, StateFilesNameTheirPlayers)
{
    for (const char* file : {"Beta_state.xml", "Alpha_state.xml", "alpha_state.xml", "_state.xml", "users.xml",
                             "Gamma_state.xml.damaged", "Delta_state.xml.Ab12Cd"})
        WriteFile(folder / "data" / file, "x");
    // Only names ending exactly in _state.xml count, and the result is sorted byte-wise, so Alpha
    // and Beta come before alpha. An empty name is skipped with a log line, and a missing folder
    // gives an empty list.
    EXPECT_EQ(FindStateFileNames(Path("data")), (std::vector<std::string>{"Alpha", "Beta", "alpha"}));
    EXPECT_NE(GameLog().find("Skipped the state file _state.xml: the name is empty"), std::string::npos);
    EXPECT_TRUE(FindStateFileNames(Path("none")).empty());
}

} // namespace
