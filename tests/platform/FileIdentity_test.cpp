/*
 * Checks that GetFileIdentity gives equal identities only while the same regular file is
 * unchanged. A path that differs in letter case and separators finds the same file. A write in
 * place changes the identity even though the inode stays, and so does another file renamed over
 * it. Links, folders and missing names give no identity.
 */
#include "platform/FileIdentity.h"

#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

namespace
{

namespace fs = std::filesystem;
using platform::GetFileIdentity;

TEST(FileIdentityTest, OnlyTheSameVersionOfTheSameRegularFileKeepsItsIdentity)
{
    test_support::TempFolder temp;
    const std::string path = temp.Write("DATA/users.xml", "players");
    const auto identity = GetFileIdentity(path);
    ASSERT_TRUE(identity);
    EXPECT_EQ(identity->size, 7u);
    EXPECT_EQ(GetFileIdentity(temp.Path() + "\\data\\USERS.xml"), identity) << "found as every file is";
    std::ifstream(path).get();
    EXPECT_EQ(GetFileIdentity(path), identity) << "reading changes nothing";

    std::fstream(path, std::ios::in | std::ios::out).write("P", 1);
    // The content keeps its 7 bytes, so only the modification time moved one nanosecond later can
    // set the edit apart.
    fs::last_write_time(path, fs::last_write_time(path) + std::chrono::nanoseconds(1));
    const auto edited = GetFileIdentity(path);
    ASSERT_TRUE(edited);
    EXPECT_NE(edited, identity) << "written in place a nanosecond later";
    EXPECT_EQ(edited->inode, identity->inode);

    const std::string other = temp.Write("other.xml", "Players");
    // The new file gets the edited file's time, and both are 7 bytes long, so size and time cannot
    // tell the two apart.
    fs::last_write_time(other, fs::last_write_time(path));
    fs::rename(other, path);
    const auto replaced = GetFileIdentity(path);
    ASSERT_TRUE(replaced);
    EXPECT_NE(replaced, edited) << "another file of the same size and time";
    EXPECT_EQ(replaced->modifiedNanoseconds, edited->modifiedNanoseconds);

    fs::create_symlink(path, temp.File("link.xml"));
    EXPECT_FALSE(GetFileIdentity(temp.File("link.xml"))) << "a link";
    EXPECT_FALSE(GetFileIdentity(temp.File("DATA"))) << "a folder";
    EXPECT_FALSE(GetFileIdentity(temp.File("missing.xml")));
}

} // namespace
