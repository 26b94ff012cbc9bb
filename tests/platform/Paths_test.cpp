#include "platform/Paths.h"

#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

using platform::ResolvePath;

class PathsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_temp.MakeFolder("Data");
        m_temp.MakeFolder("Data/Font");
        m_temp.Write("Data/Font/Arial.FNT", "font");
    }

    test_support::TempFolder m_temp;
};

TEST_F(PathsTest, ResolvesBackslashesAndLetterCase)
{
    const std::string root = m_temp.Path();
    const std::string found = root + "/Data/Font/Arial.FNT";
    const struct
    {
        std::string asked;
        std::string expected;
    } cases[] = {
        {root + "/Data/Font/Arial.FNT", found},
        {root + "\\Data\\Font\\Arial.FNT", found},
        {root + "/data/font/arial.fnt", found},
        {root + "\\DATA\\font\\ARIAL.fnt", found},
        {root + "/data/font/", root + "/Data/Font/"},
        // Nothing matches: the normalised path comes back, resolved as far as it exists.
        {root + "\\data\\missing\\a.fnt", root + "/Data/missing/a.fnt"},
        {root + "/data/font/other.fnt", root + "/Data/Font/other.fnt"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ResolvePath(c.asked), c.expected) << c.asked;
}

TEST_F(PathsTest, ResolvesRelativePaths)
{
    const std::filesystem::path here = std::filesystem::current_path();
    std::filesystem::current_path(m_temp.Path());
    EXPECT_EQ(ResolvePath("data\\FONT\\arial.fnt"), "Data/Font/Arial.FNT");
    EXPECT_EQ(ResolvePath("./data/font/../Font/arial.fnt"), "./Data/Font/../Font/Arial.FNT");
    std::filesystem::current_path(here);
}

TEST_F(PathsTest, PrefersTheExactNameWhenSeveralDifferInCase)
{
    m_temp.Write("Data/Font/arial.fnt", "lower");
    EXPECT_EQ(ResolvePath(m_temp.Path() + "/data/font/arial.fnt"), m_temp.Path() + "/Data/Font/arial.fnt");
    EXPECT_EQ(ResolvePath(m_temp.Path() + "/data/font/ARIAL.FNT"), m_temp.Path() + "/Data/Font/Arial.FNT");
}

TEST(Paths, AbsolutePaths)
{
    EXPECT_TRUE(platform::IsAbsolutePath("/usr/share"));
    EXPECT_TRUE(platform::IsAbsolutePath("\\data"));
    EXPECT_FALSE(platform::IsAbsolutePath("data/a.png"));
    EXPECT_FALSE(platform::IsAbsolutePath(""));
}

TEST(Paths, ExecutableFolderHoldsTheTestProgram)
{
    const std::string folder = platform::ExecutableFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.front(), '/');
    EXPECT_EQ(folder.back(), '/');
    struct stat info;
    EXPECT_EQ(::stat((folder + "platform_tests").c_str(), &info), 0);
}

TEST(Paths, ExecutableFolderCanBePointedElsewhereAndBack)
{
    const std::string real = platform::ExecutableFolder();
    platform::SetExecutableFolder("/tmp/game/");
    EXPECT_EQ(platform::ExecutableFolder(), "/tmp/game/");
    platform::SetExecutableFolder("");
    EXPECT_EQ(platform::ExecutableFolder(), real);
}

TEST_F(PathsTest, WriteFileAtomicallyReplacesTheFileAndLeavesNoTemporary)
{
    const std::string path = m_temp.Write("save.xml", "old contents");
    ASSERT_TRUE(platform::WriteFileAtomically(path, "new"));
    EXPECT_EQ(m_temp.Read("save.xml"), "new");
    ASSERT_TRUE(platform::WriteFileAtomically(m_temp.Path() + "\\DATA\\fresh.txt", "made"));
    EXPECT_EQ(m_temp.Read("Data/fresh.txt"), "made");

    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(m_temp.Path()))
        entries += entry.path().filename().string().find("save.xml") == 0 ? 1 : 0;
    EXPECT_EQ(entries, 1);
}

TEST_F(PathsTest, WriteFileAtomicallyFailsIntoAMissingFolder)
{
    EXPECT_FALSE(platform::WriteFileAtomically(m_temp.Path() + "/nowhere/file.txt", "x"));
}
