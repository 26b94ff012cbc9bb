/*
 * Tests for oakStringTable, which reads a text file or a pack entry that starts with an
 * "[OAKSTRINGTABLE]" header and is followed by name = "value" entries. Each test writes its file
 * through the fixture's Table helper, builds a table from that path and checks GetString lookups,
 * AddString overrides and whether the engine log holds an "incorrect format" message. Together the
 * tests pin down the parsing rules: comments, escapes, folded lines, case-sensitive names, length
 * cuts, partial reads after a fault, and pack-before-disk lookup.
 */
#include "engine/oakStringTable.h"

#include "tests/engine/EngineTestFixture.h"
#include "tests/support/ZipPack.h"


#include <string>

namespace
{
using engine_test::EngineTest;
using engine_test::ReadFile;
using engine_test::WriteFile;

class oakStringTableTest : public EngineTest
{
protected:
    // Every call writes the same table.txt, so each call replaces the previous table's text; the
    // path is returned for the constructor.
    std::string Table(const std::string& body)
    {
        const std::string path = Path("table.txt");
        WriteFile(path, body);
        return path;
    }
    // Searches the whole log file, so a message written by any earlier table in the same test also
    // counts.
    bool Logged(const std::string& text) const { return ReadFile(logPath).find(text) != std::string::npos; }
};

TEST_F(oakStringTableTest, ReadsEntriesWithEscapesFoldedLinesAndComments)
{
    // Mixes CRLF and LF endings and ends without a newline; FOLDED's value spans a line break.
    const std::string path = Table("[OAKSTRINGTABLE]\r\n"
                                   "; a comment\r\n"
                                   "HELLO = \"Hello\"\r\n"
                                   "ESCAPES=\"a\\nb \\\"q\\\" back\\\\slash\"\n"
                                   "FOLDED =\n  \"Click here   \r\n      to continue\"\n"
                                   "Hello=\"other case\"\n"
                                   "; the last line is a comment");
    oakStringTable table(path.c_str());
    EXPECT_STREQ(table.GetString("HELLO"), "Hello");
    EXPECT_STREQ(table.GetString("ESCAPES"), "a\nb \"q\" back\\slash");
    // The run of spaces, the line break and the indent inside the quotes collapse into one space.
    EXPECT_STREQ(table.GetString("FOLDED"), "Click here to continue");
    EXPECT_STREQ(table.GetString("Hello"), "other case");
    // Names are case-sensitive: "hello" matches neither "HELLO" nor "Hello".
    EXPECT_EQ(table.GetString("hello"), nullptr);
    EXPECT_EQ(table.GetString("missing"), nullptr);
    EXPECT_FALSE(Logged("incorrect format"));
}

TEST_F(oakStringTableTest, LaterEntriesHideEarlierOnes)
{
    const std::string path = Table("[OAKSTRINGTABLE]\nKEY=\"first\"\nKEY=\"second\"\n");
    oakStringTable table(path.c_str());
    EXPECT_STREQ(table.GetString("KEY"), "second");
    table.AddString("KEY", "added");
    EXPECT_STREQ(table.GetString("KEY"), "added");
}

TEST_F(oakStringTableTest, LongNamesAndValuesAreCut)
{
    const std::string longName(70, 'N');
    const std::string longValue(9000, 'v');
    const std::string path = Table("[OAKSTRINGTABLE]\n" + longName + "=\"" + longValue + "\"\n");
    oakStringTable table(path.c_str());
    // Only the first 64 of the 70 name characters are kept, and the 9000-character value is cut to
    // 8191.
    const char* value = table.GetString(longName.substr(0, 64).c_str());
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(std::string(value), std::string(8191, 'v'));

    // AddString cuts the name the same way, so it replaces the entry stored under the 64-character
    // prefix.
    table.AddString(longName.c_str(), "x");
    EXPECT_STREQ(table.GetString(longName.substr(0, 64).c_str()), "x");
}

TEST_F(oakStringTableTest, HeaderOnlyFilesGiveAnEmptyTableWithoutMessage)
{
    for (const std::string body : {"[OAKSTRINGTABLE]", "[OAKSTRINGTABLE]\n", "[OAKSTRINGTABLE]\r\n;only a comment"})
    {
        oakStringTable table(Table(body).c_str());
        EXPECT_EQ(table.GetString(""), nullptr);
    }
    EXPECT_FALSE(Logged("incorrect format"));
}

TEST_F(oakStringTableTest, BadInputIsReportedAndKeepsWhatWasRead)
{
    const struct
    {
        std::string body;
        const char* kept; //!< the entry read before the fault, or null
    } cases[] = {
        {"[OAKSTRINGTAB]\nA=\"1\"\n", nullptr},
        {"", nullptr},
        {"[OAKSTRINGTABLE]\nA=\"1\"\nB \"2\"\n", "1"},
        {"[OAKSTRINGTABLE]\nA=\"1\"\nB = 2\n", "1"},
    };
    for (const auto& c : cases)
    {
        // Clears the log so that each case's message is checked on its own.
        WriteFile(logPath, "");
        const std::string path = Table(c.body);
        oakStringTable table(path.c_str());
        EXPECT_TRUE(Logged("String table " + path + " has incorrect format.")) << c.body;
        if (c.kept == nullptr)
            EXPECT_EQ(table.GetString("A"), nullptr) << c.body;
        else
            EXPECT_STREQ(table.GetString("A"), c.kept) << c.body;
    }
}

TEST_F(oakStringTableTest, TextEndingInsideAnEntryKeepsWhatWasRead)
{
    oakStringTable cut(Table("[OAKSTRINGTABLE]\nA=\"complete\"\nB=\"cut off").c_str());
    EXPECT_STREQ(cut.GetString("A"), "complete");
    EXPECT_STREQ(cut.GetString("B"), "cut off");
    // A trailing name with no "=" is dropped, while earlier entries stay and nothing is logged.
    oakStringTable nameOnly(Table("[OAKSTRINGTABLE]\nA=\"1\"\nNAME").c_str());
    EXPECT_STREQ(nameOnly.GetString("A"), "1");
    EXPECT_FALSE(Logged("incorrect format"));
}

TEST_F(oakStringTableTest, ReadsFromAnAttachedPackBeforeTheDisk)
{
    const std::string pack = Path("texts.zip");
    const std::string packed = "[OAKSTRINGTABLE]\nKEY=\"packed\"\n";
    ASSERT_TRUE(test_support::WriteZipPack(pack, {{"text/english.txt", packed}}));

    ASSERT_TRUE(oak->Resource_AttachPack(pack.c_str()));
    // The pack stores "text/english.txt", yet a backslash path with a capital letter finds it.
    oakStringTable table("text\\English.txt");
    EXPECT_STREQ(table.GetString("KEY"), "packed");
    // Detaches the pack so that it does not serve files to later tests.
    oak->Resource_RemoveAllPacks();
}

TEST_F(oakStringTableTest, MissingFileGivesAnEmptyTable)
{
    oakStringTable table(Path("absent.txt").c_str());
    EXPECT_EQ(table.GetString("A"), nullptr);
    table.AddString("A", "added");
    EXPECT_STREQ(table.GetString("A"), "added");
}
} // namespace
