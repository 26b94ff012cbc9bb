/*
 * Checks DocumentsFolder: it reads XDG_DOCUMENTS_DIR from user-dirs.dirs, found under
 * XDG_CONFIG_HOME when that is absolute and under $HOME/.config otherwise, and falls back to
 * $HOME/Documents. The fixture points HOME at a temporary folder and unsets XDG_CONFIG_HOME, so
 * the real user's settings cannot reach the tests.
 */
#include "platform/UserFolders.h"

#include "tests/support/TestFiles.h"
#include "tests/support/ScopedEnvironment.h"

#include <gtest/gtest.h>

namespace
{

class UserFoldersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        home = m_temp.MakeFolder("home");
        m_temp.MakeFolder("home/.config");
        environment.Set("HOME", home);
        environment.Unset("XDG_CONFIG_HOME");
    }

    // Writes to the default location, home/.config/user-dirs.dirs.
    void WriteUserDirs(const std::string& text) { m_temp.Write("home/.config/user-dirs.dirs", text); }

    test_support::TempFolder m_temp;
    ScopedEnvironment environment;
    std::string home;
};

TEST_F(UserFoldersTest, DocumentsComeFromTheUserDirsFileElseTheHomeFolder)
{
    EXPECT_EQ(platform::DocumentsFolder(), home + "/Documents") << "no user-dirs file";

    const struct
    {
        const char* file;
        std::string expected;
    } cases[] = {
        {"# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n",
         home + "/Papers"},
        {"XDG_DOCUMENTS_DIR=\"/srv/shared docs/\"\r\n", "/srv/shared docs"},
        {"XDG_DOCUMENTS_DIR=\"$HOME\"\n", home},
        {"XDG_DOCUMENTS_DIR=\"$HOME/My \\\"Docs\\\"\"\n", home + "/My \"Docs\""},
        {"XDG_DOCUMENTS_DIR=\"$HOME/First\"\nXDG_DOCUMENTS_DIR=\"$HOME/Second\"\n", home + "/Second"},
        // Lines that are not of the form fall back to the home folder's Documents.
        {"XDG_DOCUMENTS_DIR=\"relative/docs\"\n", home + "/Documents"},
        {"XDG_DOCUMENTS_DIR=\"$HOME/unclosed\n", home + "/Documents"},
        {"XDG_DOCUMENTS_DIR=$HOME/unquoted\n", home + "/Documents"},
        {"XDG_DOCUMENTS_DIRECTORY=\"/elsewhere\"\n", home + "/Documents"},
        {"XDG_DOCUMENTS_DIR=\"$HOMEWORK/docs\"\n", home + "/Documents"},
        {"", home + "/Documents"},
    };
    for (const auto& c : cases)
    {
        // Each case overwrites the same file, so no case depends on the ones before it.
        WriteUserDirs(c.file);
        EXPECT_EQ(platform::DocumentsFolder(), c.expected) << c.file;
    }
}

TEST_F(UserFoldersTest, TheConfigFolderVariableIsUsedWhenAbsolute)
{
    m_temp.MakeFolder("config");
    m_temp.Write("config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/FromVariable\"\n");
    WriteUserDirs("XDG_DOCUMENTS_DIR=\"$HOME/FromDefault\"\n");

    environment.Set("XDG_CONFIG_HOME", m_temp.Path() + "/config");
    EXPECT_EQ(platform::DocumentsFolder(), home + "/FromVariable");
    // A relative XDG_CONFIG_HOME is ignored, and the file under $HOME/.config is read instead.
    environment.Set("XDG_CONFIG_HOME", "config");
    EXPECT_EQ(platform::DocumentsFolder(), home + "/FromDefault");
}

TEST_F(UserFoldersTest, WithoutAnAbsoluteHomeThereIsNoDocumentsFolder)
{
    environment.Unset("HOME");
    // Without an absolute HOME there is nothing to build on, so the result is an empty string.
    EXPECT_EQ(platform::DocumentsFolder(), "");
    environment.Set("HOME", "relative/home");
    EXPECT_EQ(platform::DocumentsFolder(), "");
}

TEST_F(UserFoldersTest, TheDocumentsFolderIsNeverCreated)
{
    EXPECT_EQ(platform::DocumentsFolder(), home + "/Documents");
    EXPECT_TRUE(m_temp.Read("home/Documents").empty());
    struct stat info;
    // The call only computes the path; the folder is still absent afterwards.
    EXPECT_NE(::stat((home + "/Documents").c_str(), &info), 0);
}

} // namespace
