/*
 * Checks the INI reader and writer against a file in a temporary folder. The reader's rules: names
 * of sections and keys ignore case, blanks around keys and values are trimmed, and quotes are
 * stripped. Writes keep every other line, and a file that cannot be read as a regular file is
 * never replaced.
 */
#include "platform/IniFile.h"

#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <sys/stat.h>

using platform::IniRead;
using platform::IniWrite;

class IniFileTest : public ::testing::Test
{
protected:
    // Returns the path of the file it writes, which the tests pass straight to IniRead and
    // IniWrite.
    std::string Write(const std::string& text) { return m_temp.Write("app.ini", text); }
    std::string Contents() const { return m_temp.Read("app.ini"); }

    test_support::TempFolder m_temp;
};

TEST_F(IniFileTest, ReadsWithWindowsRules)
{
    const std::string ini = Write("; settings\r\n"
                                  "[Video]\r\n"
                                  "Windowed = 1 \r\n"
                                  "Gamma=12abc\r\n"
                                  "Empty=\r\n"
                                  ";Hidden=5\r\n"
                                  "Title=\"  spaced  \"\r\n"
                                  "[Sound]\r\n"
                                  "Volume\t=\t80\r\n"
                                  "[video]\r\n"
                                  "Late=1\r\n");
    const struct
    {
        const char* section;
        const char* key;
        const char* expected;
    } cases[] = {
        {"Video", "Windowed", "1"}, {"VIDEO", "windowed", "1"},   {"Video", "Gamma", "12abc"},
        {"Video", "Empty", ""},     {"Video", "Hidden", "def"},   {"Video", "Title", "  spaced  "},
        {"sound", "VOLUME", "80"},  {"Sound", "Windowed", "def"}, {"Missing", "Volume", "def"},
        {"Video", "Late", "def"}, // only the first section of a name counts
    };
    for (const auto& c : cases)
        EXPECT_EQ(IniRead(ini, c.section, c.key, "def"), c.expected) << c.section << "/" << c.key;
}

TEST_F(IniFileTest, MissingFileReadsAsDefaultsAndIsCreatedByAWrite)
{
    const std::string ini = m_temp.Path() + "/app.ini";
    EXPECT_EQ(IniRead(ini, "Video", "Windowed", "0"), "0");
    ASSERT_TRUE(IniWrite(ini, "Video", "Windowed", "1"));
    // A created file uses bare "\n" line ends and no blanks around "=".
    EXPECT_EQ(Contents(), "[Video]\nWindowed=1\n");
    EXPECT_EQ(IniRead(ini, "video", "WINDOWED", "0"), "1");
}

TEST_F(IniFileTest, WritesKeepEveryOtherLine)
{
    const std::string ini = Write("; my settings\r\n"
                                  "[Video]\r\n"
                                  "Windowed = 0\r\n"
                                  "Depth=32\r\n"
                                  "\r\n"
                                  "[Sound]\r\n"
                                  "Volume=80\r\n");
    ASSERT_TRUE(IniWrite(ini, "VIDEO", "windowed", "1"));
    ASSERT_TRUE(IniWrite(ini, "Video", "Gamma", "1.5"));
    ASSERT_TRUE(IniWrite(ini, "Player", "Name", "Anna"));
    // CRLF becomes LF. A replaced key takes the spelling of the write call and loses its spaces. A
    // new key goes after the section's last key, ahead of the blank line. A new section follows a
    // blank line at the end.
    EXPECT_EQ(Contents(), "; my settings\n"
                          "[Video]\n"
                          "windowed=1\n"
                          "Depth=32\n"
                          "Gamma=1.5\n"
                          "\n"
                          "[Sound]\n"
                          "Volume=80\n"
                          "\n"
                          "[Player]\n"
                          "Name=Anna\n");
}

TEST_F(IniFileTest, WriteIntoAMissingFolderFails)
{
    // The missing folder is not created.
    EXPECT_FALSE(IniWrite(m_temp.Path() + "/none/app.ini", "A", "b", "c"));
}

// A file that is there but cannot be read may hold the player's settings: it reads as defaults, without waiting on
// it, and a write leaves it as it is.
TEST_F(IniFileTest, AFileThatCannotBeReadIsNeverWrittenOver)
{
    const std::string ini = m_temp.Path() + "/app.ini";
    struct Case
    {
        const char* what;
        void (*make)(const std::string& path);
    };
    const Case cases[] = {
        {"a FIFO", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
        {"a folder", [](const std::string& path) { std::filesystem::create_directories(path + "/inside"); }},
        {"a link to a device", [](const std::string& path) { std::filesystem::create_symlink("/dev/zero", path); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Clears what the previous case made, so each case starts from a missing path.
        std::filesystem::remove_all(ini);
        c.make(ini);
        const std::filesystem::file_status before = std::filesystem::symlink_status(ini);
        // With no writer on the FIFO, opening it for reading could block; the read must return the
        // default instead.
        EXPECT_EQ(IniRead(ini, "SYSTEM", "Windowed", "def"), "def");
        EXPECT_FALSE(IniWrite(ini, "SYSTEM", "Windowed", "1"));
        // symlink_status does not follow the link, so a replaced link would show up as a change of
        // type.
        EXPECT_EQ(std::filesystem::symlink_status(ini).type(), before.type());
    }
}
