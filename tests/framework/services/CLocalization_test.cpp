/*
 * Tests the process-wide text table through its one shared instance. Each test points the game log
 * at its own folder, writes a table file headed by [OAKSTRINGTABLE] and loads it. Absent keys give
 * a marker, a few built-in messages win over the file's entries, and loading again replaces the
 * table. A missing file is logged as an error, yet the built-in messages still answer.
 */
#include "framework/services/CLocalization.h"

#include "framework/services/CGameLog.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace
{

namespace fs = std::filesystem;

// GetString gives this for a key it cannot find. For a non-empty key the key is appended, so
// "EXIT_TO_MENU" gives "$ NO STRING $EXIT_TO_MENU"; the empty key, and any key before a load, give
// it bare.
const std::string kMissing = "$ NO STRING $";
// Built-in text for CANNOT_SWITCH_WINDOWED, expected both when the file has its own entry and when
// the file is missing.
const std::string kCannotSwitch =
    "The game cannot be switched to windowed mode\nbecause your screen resolution is not supported.";

class CLocalizationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_folder = test_support::CurrentTestFolder("oak_localization_");
        fs::create_directories(m_folder);
        CGameLog* log = CGameLog::Instance();
        // The log gets an empty machine description before Start writes it.
        log->SetMachineDescriber([] { return SMachineDescription{}; });
        log->SetFileName((m_folder / "Log.html").string());
        log->Start();
    }
    void TearDown() override
    {
        // The log's file name is cleared before the folder holding Log.html is removed.
        CGameLog::Instance()->SetFileName("");
        fs::remove_all(m_folder);
    }

    std::string GameLog() const { return test_support::ReadFile(m_folder / "Log.html"); }

    //! Loads a table file with the given entries into the text table.
    void LoadTable(const std::string& entries)
    {
        const fs::path path = m_folder / "english.txt";
        // Binary mode keeps the \r\n line ends as written. The temporary stream is closed at the
        // end of this statement, before Load reads the file.
        std::ofstream(path, std::ios::binary) << "[OAKSTRINGTABLE]\r\n" << entries;
        CLocalization::Instance()->Load(path.string());
    }

private:
    fs::path m_folder;
};

// The text table is one per process: this test must run before any other loads it.
TEST_F(CLocalizationTest, BeforeLoadingEveryKeyGivesTheBareMarker)
{
    CLocalization* texts = CLocalization::Instance();
    EXPECT_EQ(texts->GetString("X"), kMissing);
    EXPECT_FALSE(texts->HasString("X"));
    // Before any load even a built-in key is not reported present.
    EXPECT_FALSE(texts->HasString("NO_SOUND_CARD"));
}

TEST_F(CLocalizationTest, LooksUpTheFileAndMarksMissingKeys)
{
    LoadTable("EXIT = \"Exit\"\r\nQUIT = \"Really quit?\"\r\n");
    CLocalization* texts = CLocalization::Instance();
    EXPECT_EQ(texts->GetString("EXIT"), "Exit");
    EXPECT_EQ(texts->GetString("QUIT"), "Really quit?");
    EXPECT_TRUE(texts->HasString("EXIT"));
    EXPECT_EQ(texts->GetString("EXIT_TO_MENU"), kMissing + "EXIT_TO_MENU");
    EXPECT_FALSE(texts->HasString("EXIT_TO_MENU"));
    EXPECT_EQ(texts->GetString(""), kMissing);
    // A table whose file exists writes no failure row to the log.
    EXPECT_EQ(GameLog().find("Failed to load"), std::string::npos) << "a table whose file is there";
}

TEST_F(CLocalizationTest, BuiltInMessagesShadowTheFileExceptItsWarning)
{
    LoadTable("CANNOT_SWITCH_WINDOWED = \"Le jeu ne peut pas passer en mode fenetre\"\r\n"
              "NO_SOUND_CARD = \"Pas de carte son\"\r\n"
              "WARNING = \"Attention !\"\r\n");
    CLocalization* texts = CLocalization::Instance();
    // The file's own text for this key is ignored in favour of the built-in one.
    EXPECT_EQ(texts->GetString("CANNOT_SWITCH_WINDOWED"), kCannotSwitch);
    EXPECT_EQ(texts->GetString("NO_SOUND_CARD"), "Sound card not detected. The game will continue without audio.");
    EXPECT_EQ(texts->GetString("FORCING_FULLSCREEN"),
              "Your screen resolution is not supported for windowed game mode.\nGame will be automatically switched "
              "to full screen.");
    // WARNING is the exception: the file's entry is used.
    EXPECT_EQ(texts->GetString("WARNING"), "Attention !");
}

TEST_F(CLocalizationTest, LoadingAgainReplacesTheTable)
{
    LoadTable("EXIT = \"Exit\"\r\n");
    LoadTable("OTHER = \"Other\"\r\n");
    CLocalization* texts = CLocalization::Instance();
    // The second load drops EXIT, and WARNING falls back to the built-in "Warning!".
    EXPECT_FALSE(texts->HasString("EXIT"));
    EXPECT_EQ(texts->GetString("OTHER"), "Other");
    EXPECT_EQ(texts->GetString("WARNING"), "Warning!");
}

TEST_F(CLocalizationTest, AMissingFileStillGivesTheBuiltInMessages)
{
    const std::string file = (fs::temp_directory_path() / "oak_no_such_table.txt").string();
    CLocalization::Instance()->Load(file);
    // The log is HTML, so the match includes the markup closing the Error label and the quoted
    // path.
    EXPECT_NE(GameLog().find("Error:</FONT>\n\t\t</STRONG></FONT>Failed to load the string table \"" + file +
                             "\": the file is missing"),
              std::string::npos)
        << GameLog();
    CLocalization* texts = CLocalization::Instance();
    EXPECT_EQ(texts->GetString("CANNOT_SWITCH_WINDOWED"), kCannotSwitch);
    EXPECT_EQ(texts->GetString("WARNING"), "Warning!");
    // Keys loaded by earlier tests are gone once a load fails.
    EXPECT_EQ(texts->GetString("EXIT"), kMissing + "EXIT");
}

} // namespace
