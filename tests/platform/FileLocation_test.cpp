#include "platform/FileIdentity.h"
#include "platform/FileLocation.h"
#include "platform/FolderLock.h"
#include "platform/Paths.h"

#include "tests/support/FailingSystemCall.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

// The save folder that this process owns is reached through the descriptor of the folder that was owned: once it
// is moved the game's files follow it, once it is removed nothing is written, and a folder that another copy of
// the game put under the old path is never touched. Links there go by their owner.

namespace
{

namespace fs = std::filesystem;
using platform::FileLocation;

class OwnedFolderTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_folder = m_temp.MakeFolder("save") + "/";
        m_fd = ::open(m_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(m_fd, 0);
        FileLocation::OwnFolder(m_folder, m_fd, m_fd);
    }
    void TearDown() override
    {
        platform::SetLinkReporter(nullptr); // a test's reporter goes with it, even when it stopped half-way
        FileLocation::ReleaseFolder(m_fd);
    }

    //! Another copy of the game makes a folder of its own under the owned folder's path, with its own files.
    void AnotherCopyTakesThePath()
    {
        m_temp.MakeFolder("save/data");
        m_temp.Write("save/data/users.xml", "the other copy's players");
        m_temp.Write("save/Log.html", "the other copy's log");
    }
    void ExpectTheOtherCopysFilesOnly()
    {
        std::set<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(m_folder))
            names.insert(fs::relative(entry.path(), m_folder).string());
        EXPECT_EQ(names, (std::set<std::string>{"data", "data/users.xml", "Log.html"}));
        EXPECT_EQ(m_temp.Read("save/data/users.xml"), "the other copy's players");
        EXPECT_EQ(m_temp.Read("save/Log.html"), "the other copy's log");
    }

    //! Appends text to the file at path through a stdio file opened with mode; false when it cannot be opened.
    static bool Append(const std::string& path, const char* mode, const std::string& text)
    {
        std::FILE* file = platform::OpenRegularFile(path, mode);
        if (!file)
            return false;
        std::fseek(file, 0, SEEK_END);
        std::fputs(text.c_str(), file);
        return std::fclose(file) == 0;
    }

    test_support::TempFolder m_temp;
    std::string m_folder;
    int m_fd = -1;
};

TEST_F(OwnedFolderTest, TheFilesFollowTheOwnedFolderWhenItIsMovedAway)
{
    m_temp.Write("save/Log.html", "log");
    m_temp.Write("save/old.xml", "old");
    const std::string moved = m_temp.File("moved/");
    fs::rename(m_folder, moved);
    AnotherCopyTakesThePath();

    EXPECT_TRUE(platform::CreateFolderOf(m_folder + "data\\users.xml"));
    EXPECT_TRUE(platform::WriteFileAtomically(m_folder + "data\\users.xml", "mine"));
    EXPECT_TRUE(Append(m_folder + "app.log", "a", "line"));
    EXPECT_TRUE(Append(m_folder + "Log.html", "rb+", " and a row"));
    std::string read;
    EXPECT_EQ(platform::ReadRegularFile(m_folder + "Log.html", read), platform::FileState::Read);
    EXPECT_EQ(read, "log and a row");
    EXPECT_EQ(platform::GetFileIdentity(m_folder + "Log.html"), platform::GetFileIdentity(moved + "Log.html"));
    EXPECT_TRUE(platform::PathExists(m_folder + "app.log"));
    EXPECT_EQ(platform::ListFolder(m_folder).size(), 4u) << "Log.html, old.xml, app.log and data";
    EXPECT_TRUE(platform::RenameFile(m_folder + "old.xml", m_folder + "old.xml.damaged"));
    EXPECT_TRUE(platform::RemoveFile(m_folder + "old.xml.damaged"));

    EXPECT_EQ(test_support::ReadFile(moved + "data/users.xml"), "mine");
    EXPECT_EQ(test_support::ReadFile(moved + "app.log"), "line");
    EXPECT_FALSE(fs::exists(moved + "old.xml.damaged"));
    ExpectTheOtherCopysFilesOnly();
}

TEST_F(OwnedFolderTest, NothingIsWrittenOnceTheOwnedFolderIsRemoved)
{
    m_temp.Write("save/Log.html", "log");
    fs::remove_all(m_folder);
    AnotherCopyTakesThePath();

    errno = 0;
    EXPECT_FALSE(platform::WriteFileAtomically(m_folder + "Log.html", "mine"));
    EXPECT_EQ(errno, ENOENT);
    EXPECT_FALSE(platform::CreateFolderOf(m_folder + "data/users.xml"));
    EXPECT_FALSE(platform::WriteFileAtomically(m_folder + "data/users.xml", "mine"));
    EXPECT_FALSE(Append(m_folder + "app.log", "a", "line"));
    EXPECT_FALSE(Append(m_folder + "Log.html", "rb+", "row"));
    EXPECT_FALSE(platform::RemoveFile(m_folder + "data/users.xml"));
    ExpectTheOtherCopysFilesOnly();
}

// The owned folder moved away and a folder whose name differs only in letter case put at its path (another copy of
// the game's): names below the owned folder are looked up inside it, never on the path above it.
TEST_F(OwnedFolderTest, LetterCaseIsLookedUpInsideTheOwnedFolder)
{
    m_temp.Write("save/Data/Users.xml", "mine");
    const std::string moved = m_temp.File("moved/");
    fs::rename(m_folder, moved);
    m_temp.Write("SAVE/data/users.xml", "the other copy's players");

    EXPECT_EQ(platform::ResolvePath(m_folder + "data\\users.xml"), m_folder + "Data/Users.xml");
    EXPECT_TRUE(platform::WriteFileAtomically(m_folder + "data/users.xml", "mine, saved"));
    EXPECT_TRUE(platform::WriteFileAtomically(m_folder + "DATA/Ann_state.xml", "Ann"));
    EXPECT_TRUE(platform::RemoveFile(m_folder + "data/ann_state.xml"));

    EXPECT_EQ(test_support::ReadFile(moved + "Data/Users.xml"), "mine, saved");
    EXPECT_FALSE(fs::exists(moved + "Data/Ann_state.xml"));
    EXPECT_EQ(m_temp.Read("SAVE/data/users.xml"), "the other copy's players");
    EXPECT_EQ(std::distance(fs::recursive_directory_iterator(m_temp.File("SAVE")), fs::recursive_directory_iterator()),
              2);
}

namespace
{

//! Runs scenario as a normal user, as root in a child process that becomes nobody; whether it held.
bool RunAsNormalUser(const std::function<bool()>& scenario)
{
    if (::geteuid() != 0)
        return scenario();
    const pid_t child = ::fork();
    if (child == 0)
    {
        const bool held = ::setgroups(0, nullptr) == 0 && ::setresgid(65534, 65534, 65534) == 0 &&
                          ::setresuid(65534, 65534, 65534) == 0 && scenario();
        ::_exit(held ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

// The owner of the save folder takes away its read bit (chmod 311): the folder can no longer be listed, but files
// whose names are known are still read and written in it, and a letter-case lookup keeps the exact name.
TEST(UnlistedOwnedFolderTest, FilesWhoseNamesAreKnownAreStillReadAndWritten)
{
    EXPECT_TRUE(RunAsNormalUser(
        []
        {
            char pattern[] = "/tmp/oak_unlisted_XXXXXX";
            if (!::mkdtemp(pattern))
                return false;
            const std::string folder = std::string(pattern) + "/";
            platform::FolderLock lock;
            std::string read;
            const bool held =
                lock.Acquire(folder) == platform::FolderLock::Result::Taken && ::chmod(pattern, 0311) == 0 &&
                platform::WriteFileAtomically(folder + "app.ini", "old") &&
                platform::WriteFileAtomically(folder + "app.ini", "new") &&
                platform::ReadRegularFile(folder + "app.ini", read) == platform::FileState::Read && read == "new" &&
                platform::CreateFolderOf(folder + "data/users.xml") &&
                platform::WriteFileAtomically(folder + "data/users.xml", "players") &&
                platform::ResolvePath(folder + "Fresh.xml") == folder + "Fresh.xml";
            lock.Release();
            ::chmod(pattern, 0700);
            std::error_code ignored;
            fs::remove_all(pattern, ignored);
            return held;
        }));
}

// Links go by their owner: only the player's own and root's are followed. Someone else who can write into a shared
// save folder plants links to files or folders of the player's, or owns the save folder and its links (root runs
// the game on another user's folder): no reader and no writer goes through them, the name counts as missing, and a
// write replaces the link, never its target.
TEST_F(OwnedFolderTest, AnotherUsersLinkBelowTheOwnedFolderIsNeitherReadNorWrittenThrough)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a link to another user";
    const std::string outside = m_temp.Write("precious", "precious");
    const std::string outsideFolder = m_temp.MakeFolder("elsewhere");
    std::vector<std::string> reports;
    platform::SetLinkReporter([&](const std::string& text) { reports.push_back(text); });
    struct Case
    {
        const char* what;
        const char* link;
        const std::string& target;
        std::function<bool()> use; //!< false when refused
        bool linkStays;
    };
    std::string read;
    const Case cases[] = {
        {"a file read", "app.ini", outside,
         [&] { return platform::ReadRegularFile(m_folder + "app.ini", read) != platform::FileState::Missing; }, true},
        {"a file in a linked folder read", "data", outsideFolder,
         [&] { return platform::ReadRegularFile(m_folder + "data/precious", read) != platform::FileState::Missing; },
         true},
        {"an identity taken", "data", outsideFolder,
         [&] { return platform::GetFileIdentity(m_folder + "data/precious").has_value(); }, true},
        {"a log appended to", "app.log", outside, [&] { return Append(m_folder + "app.log", "a", "x"); }, false},
        {"a log started anew", "app.log", outside, [&] { return Append(m_folder + "app.log", "w", "x"); }, false},
        {"a log written in place", "Log.html", outside, [&] { return Append(m_folder + "Log.html", "rb+", "x"); },
         true},
        {"a file replaced whole", "app.ini", outside,
         [&] { return platform::WriteFileAtomically(m_folder + "app.ini", "x"); }, false},
        {"a linked folder", "data", outsideFolder,
         [&] { return platform::WriteFileAtomically(m_folder + "data/users.xml", "x"); }, true},
        {"a linked folder to be made", "data", outsideFolder,
         [&] { return platform::CreateFolderOf(m_folder + "data/users.xml"); }, false},
        {"a file in a linked folder removed", "data", outsideFolder,
         [&] { return platform::RemoveFile(m_folder + "data/precious"); }, true},
    };
    for (const bool linkOwnerOwnsTheFolder : {false, true})
    {
        SCOPED_TRACE(linkOwnerOwnsTheFolder ? "in the link owner's folder" : "in the player's folder");
        const uid_t folderOwner = linkOwnerOwnsTheFolder ? 65534 : 0;
        ASSERT_EQ(::chown(m_folder.c_str(), folderOwner, folderOwner), 0);
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.what);
            test_support::WriteFile(outsideFolder + "/precious", "precious");
            fs::create_symlink(c.target, m_folder + c.link);
            ASSERT_EQ(::lchown((m_folder + c.link).c_str(), 65534, 65534), 0);
            reports.clear();

            EXPECT_EQ(c.use(), !c.linkStays);
            EXPECT_EQ(fs::is_symlink(m_folder + c.link), c.linkStays);
            EXPECT_EQ(test_support::ReadFile(outside), "precious");
            EXPECT_EQ(test_support::ReadFile(outsideFolder + "/precious"), "precious");
            EXPECT_EQ(std::distance(fs::directory_iterator(outsideFolder), fs::directory_iterator()), 1);
            ASSERT_FALSE(reports.empty());
            EXPECT_NE(reports[0].find("The link " + m_folder + c.link +
                                      " belongs to user 65534, neither the user running the game nor root"),
                      std::string::npos)
                << reports[0];
            fs::remove_all(m_folder + c.link);
        }
    }
}

namespace
{

//! Reads, writes and makes folders through the links app.ini and data of the folder (owned or not), checking that
//! they lead to the file kept.ini and the folder other-disk beside it; whether all of it held.
bool UseLinksThatAreFollowed(const std::string& folder)
{
    const std::string outside = folder + "../kept.ini";
    const std::string outsideFolder = folder + "../other-disk";
    std::string read;
    std::string written;
    std::FILE* log = platform::OpenRegularFile(folder + "data/app.log", "a");
    const bool held = platform::ReadRegularFile(folder + "app.ini", read) == platform::FileState::Read &&
                      read == "old" && platform::WriteFileAtomically(folder + "app.ini", "new") &&
                      platform::CreateFolderOf(folder + "data/Ann_state.xml") &&
                      platform::WriteFileAtomically(folder + "data/Ann_state.xml", "Ann") && log &&
                      std::fputs("line", log) >= 0 && std::fclose(log) == 0 &&
                      platform::GetFileIdentity(folder + "data/Ann_state.xml").has_value();
    return held && fs::is_symlink(folder + "app.ini") && fs::is_symlink(folder + "data") &&
           test_support::ReadFile(outside) == "new" && test_support::ReadFile(outsideFolder + "/Ann_state.xml") == "Ann" &&
           test_support::ReadFile(outsideFolder + "/app.log") == "line";
}

} // namespace

// The player's own links lead where they point for reading and writing alike: a save folder whose data lies on
// another disk saves as it loads. Relative targets are taken from the link's folder.
TEST_F(OwnedFolderTest, ThePlayersOwnLinksAreFollowed)
{
    m_temp.Write("kept.ini", "old");
    m_temp.MakeFolder("other-disk");
    fs::create_symlink("../kept.ini", m_folder + "app.ini");
    fs::create_symlink(m_temp.File("other-disk"), m_folder + "data");

    EXPECT_TRUE(UseLinksThatAreFollowed(m_folder));
}

// Root's links are followed for every player (root could write the player's files anyway): a normal player whose
// save folder holds links that the administrator made saves through them.
TEST(RootsLinkTest, RootsLinksAreFollowedForANormalPlayer)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can make a link of root's in a normal user's folder";
    char pattern[] = "/tmp/oak_rootlinks_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string base = pattern;
    const std::string folder = base + "/save/";
    fs::create_directories(folder);
    fs::create_directories(base + "/other-disk");
    test_support::WriteFile(base + "/kept.ini", "old");
    for (const char* path : {"", "/save", "/other-disk", "/kept.ini"})
        ASSERT_EQ(::chown((base + path).c_str(), 65534, 65534), 0);
    fs::create_symlink(base + "/kept.ini", folder + "app.ini");
    fs::create_symlink("../other-disk", folder + "data");

    EXPECT_TRUE(RunAsNormalUser(
        [&]
        {
            platform::FolderLock lock;
            const bool held =
                lock.Acquire(folder) == platform::FolderLock::Result::Taken && UseLinksThatAreFollowed(folder);
            lock.Release();
            return held;
        }));
    fs::remove_all(base);
}

// Anyone who can rename entries in a shared save folder (0777 without the sticky bit) keeps swapping another user's
// links with the player's own ones under the names the game uses, while the game reads and writes through them.
// Each link is judged on the very link that is read and opened, so no other file is ever read or written, and the
// player's own links are never removed (the other user's may be replaced by the game's files, which the swaps then
// exchange with the player's links in turn).
TEST_F(OwnedFolderTest, LinksSwappedMeanwhileNeverLeadToAnotherUsersFiles)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a link to another user";
    ASSERT_EQ(::chmod(m_folder.c_str(), 0777), 0);
    const std::string precious = m_temp.Write("precious", "precious");
    const std::string preciousFolder = m_temp.MakeFolder("elsewhere");
    test_support::WriteFile(preciousFolder + "/users.xml", "precious");
    m_temp.Write("mine.ini", "mine");
    m_temp.MakeFolder("mine");
    struct Pair
    {
        const char* name;
        std::string mine;
        std::string others;
    };
    const Pair pairs[] = {{"app.ini", m_temp.File("mine.ini"), precious},
                          {"data", m_temp.File("mine"), preciousFolder}};
    std::vector<ino_t> ownLinks;
    for (const Pair& pair : pairs)
    {
        const std::string name = m_folder + pair.name;
        fs::create_symlink(pair.mine, name);
        fs::create_symlink(pair.others, name + ".swap");
        ASSERT_EQ(::lchown((name + ".swap").c_str(), 65534, 65534), 0);
        struct stat link;
        ASSERT_EQ(::lstat(name.c_str(), &link), 0);
        ownLinks.push_back(link.st_ino);
    }
    struct stat preciousBefore;
    ASSERT_EQ(::stat(precious.c_str(), &preciousBefore), 0);

    std::atomic<bool> stop{false};
    std::thread swapper(
        [&]
        {
            while (!stop)
            {
                for (const Pair& pair : pairs)
                {
                    const std::string name = m_folder + pair.name;
                    ::renameat2(AT_FDCWD, name.c_str(), AT_FDCWD, (name + ".swap").c_str(), RENAME_EXCHANGE);
                }
            }
        });
    int othersRead = 0;
    const auto read = [&](const std::string& path)
    {
        std::string text;
        if (platform::ReadRegularFile(path, text) == platform::FileState::Read && text.find("precious") != std::string::npos)
            ++othersRead;
    };
    // Readers and the writer in place first: they leave the other user's links where they are.
    constexpr int kRounds = 1000;
    for (int round = 0; round < kRounds; ++round)
    {
        read(m_folder + "app.ini");
        read(m_folder + "data/users.xml");
        Append(m_folder + "app.ini", "rb+", "mine");
    }
    for (int round = 0; round < kRounds / 2; ++round)
    {
        platform::WriteFileAtomically(m_folder + "app.ini", "mine");
        Append(m_folder + "app.ini", "a", "mine");
        platform::CreateFolderOf(m_folder + "data/users.xml");
        platform::WriteFileAtomically(m_folder + "data/users.xml", "mine");
    }
    stop = true;
    swapper.join();

    EXPECT_EQ(othersRead, 0);
    struct stat preciousAfter;
    ASSERT_EQ(::stat(precious.c_str(), &preciousAfter), 0);
    EXPECT_EQ(preciousAfter.st_ino, preciousBefore.st_ino);
    EXPECT_EQ(preciousAfter.st_mtim.tv_nsec, preciousBefore.st_mtim.tv_nsec);
    EXPECT_EQ(test_support::ReadFile(precious), "precious");
    EXPECT_EQ(test_support::ReadFile(preciousFolder + "/users.xml"), "precious");
    EXPECT_EQ(std::distance(fs::directory_iterator(preciousFolder), fs::directory_iterator()), 1);
    for (std::size_t i = 0; i < ownLinks.size(); ++i)
    {
        SCOPED_TRACE(pairs[i].name);
        int found = 0;
        for (const std::string& name : {m_folder + pairs[i].name, m_folder + pairs[i].name + ".swap"})
        {
            struct stat entry;
            found += ::lstat(name.c_str(), &entry) == 0 && entry.st_ino == ownLinks[i] ? 1 : 0;
        }
        EXPECT_EQ(found, 1) << "the player's own link is still there";
    }
}

// A save cut short (the game killed between writing the temporary file and renaming it) leaves the temporary file
// behind; the next owner of the folder removes such files, and only them.
TEST_F(OwnedFolderTest, TheTemporaryFilesOfCutShortWritesAreRemovedAndNothingElse)
{
    const auto cutShort = [&]
    {
        testing_support::RunWithFailingSystemCall(
            SYS_fsync, EIO,
            [&]
            {
                testing_support::RunWithFailingSystemCall(
                    SYS_unlinkat, EIO,
                    [&] { EXPECT_FALSE(platform::WriteFileAtomically(m_folder + "users.xml", "new")); });
            });
    };
    m_temp.Write("save/users.xml", "old");
    cutShort();
    cutShort();
    // Only the game makes hidden names with its mark, and only for the files it saves there: a player's own backups
    // and look-alikes stay.
    const std::set<std::string> kept = {"users.xml",
                                        "Alice_state.xml.tmp-backup",
                                        ".diary.oak-backup",
                                        ".notes.oak-vacati",
                                        "users.xml.tmp-abcdef",
                                        "notes.oak-abcdef",
                                        ".notes.oak-12345",
                                        ".notes.oak-1234567",
                                        ".oak-abcdef",
                                        ".notes.oak-abc-ef",
                                        ".folder.oak-abcdef",
                                        ".link.oak-abcdef"};
    for (const std::string& name : kept)
    {
        if (name != "users.xml" && name != ".folder.oak-abcdef" && name != ".link.oak-abcdef")
            m_temp.Write("save/" + name, "a file of the player's");
    }
    m_temp.MakeFolder("save/.folder.oak-abcdef");
    fs::create_symlink(m_temp.File("precious"), m_folder + ".link.oak-abcdef");
    std::size_t before = 0;
    for (const auto& entry : fs::directory_iterator(m_folder))
        before += entry.path().filename().string().rfind(".users.xml.oak-", 0) == 0 ? 1 : 0;
    ASSERT_EQ(before, 2u) << "the cut-short writes left their temporary files";

    const auto isSavedHere = [](const std::string& name)
    { return name == "users.xml" || name == "folder" || name == "link" || name == ""; };
    EXPECT_EQ(platform::RemoveTemporaryFiles(m_folder, isSavedHere), 2);

    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(m_folder))
        names.insert(entry.path().filename().string());
    EXPECT_EQ(names, kept);
    EXPECT_EQ(m_temp.Read("save/users.xml"), "old");
}

} // namespace
