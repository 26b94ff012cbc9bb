#include "tests/support/FailingSystemCall.h"
#include "tests/support/GameDriver.h"
#include "tests/support/HoldingProcess.h"
#include "framework/bellwright/SaveFolderLock.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

// The whole program on a save folder that another copy of the game uses, or that holds odd files: the game never
// writes over what it did not write, never waits on a file, and says in its log what it found.

using testing_support::GameDriver;

namespace
{

namespace fs = std::filesystem;

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

//! A process that holds the lock of folder until killed (the other copy of the game); returns once it holds it.
pid_t StartLockHolder(const std::string& folder)
{
    return testing_support::StartHoldingProcess(
        [&folder]
        {
            static SaveFolderLock lock; // held until the process is killed
            return lock.Acquire(folder) == SaveFolderLock::Result::Taken;
        });
}

//! Whether another process could lock folder now. The child makes system calls only: the game's threads run in
//! this process.
bool OtherProcessCanLock(const std::string& folder)
{
    const pid_t child = ::fork();
    if (child == 0)
    {
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
        ::_exit(fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

//! What a save cut short leaves behind: a temporary file beside the file it was to replace.
const char* const kLeftover = "data/.users.xml.oak-Ab12Cd";

//! The other copy of the game, started while this one's folder is gone from its path: it makes a folder of its own
//! there, with its own players, and holds its lock until killed.
pid_t StartOtherCopyAt(const std::string& folder)
{
    fs::create_directories(folder + "data");
    test_support::WriteFile(folder + "data/users.xml", "the other copy's players");
    return StartLockHolder(folder);
}

void Kill(pid_t process)
{
    ::kill(process, SIGKILL);
    ::waitpid(process, nullptr, 0);
}

//! Every entry below folder, by its path relative to folder.
std::set<std::string> EntriesBelow(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        names.insert(fs::relative(entry.path(), folder).string());
    return names;
}

TEST(SaveFolderInGameTest, ASecondCopyOnTheSameSaveFolderSaysSoAndEndsTouchingNothing)
{
    {
        GameDriver second;
        const std::string folder = second.SaveFolder();
        fs::create_directories(folder + "data");
        test_support::WriteFile(folder + "data/users.xml", "the first copy's players");
        test_support::WriteFile(folder + "Log.html", "the first copy's log");
        test_support::WriteFile(folder + kLeftover, "the first copy's save under way");
        const pid_t first = StartLockHolder(folder);

        EXPECT_FALSE(second.Start());
        EXPECT_EQ(second.ExitCode(), 1);
        ASSERT_EQ(second.MessageBoxes().size(), 1u);
        EXPECT_TRUE(Contains(second.MessageBoxes()[0], "Another copy of the game is running and saving to " + folder))
            << second.MessageBoxes()[0];
        EXPECT_EQ(second.ReadSaveFile("data/users.xml"), "the first copy's players");
        EXPECT_EQ(second.ReadSaveFile("Log.html"), "the first copy's log");
        EXPECT_EQ(second.ReadSaveFile(kLeftover), "the first copy's save under way");
        EXPECT_FALSE(fs::exists(folder + "app.ini"));
        Kill(first);
    }

    // A running game holds the lock of its folder until it ends.
    GameDriver game;
    ASSERT_TRUE(game.Start());
    EXPECT_FALSE(OtherProcessCanLock(game.SaveFolder()));
    EXPECT_TRUE(game.Step());
    EXPECT_EQ(game.Close(), 0);
    EXPECT_TRUE(OtherProcessCanLock(game.SaveFolder()));
}

// On a file system without locks nothing would keep a second copy from writing over what this one saves.
TEST(SaveFolderInGameTest, ACopyThatCanLockNothingSaysSoAndEndsTouchingNothing)
{
    GameDriver game;
    bool started = true;
    testing_support::RunWithFailingSystemCall(SYS_flock, ENOLCK, [&] { started = game.Start(); });

    EXPECT_FALSE(started);
    EXPECT_EQ(game.ExitCode(), 1);
    ASSERT_EQ(game.MessageBoxes().size(), 1u);
    EXPECT_TRUE(Contains(game.MessageBoxes()[0], "Failed to lock the save folder " + game.SaveFolder() + " ("))
        << game.MessageBoxes()[0];
    EXPECT_TRUE(Contains(game.MessageBoxes()[0], "No locks available")) << game.MessageBoxes()[0];
    EXPECT_FALSE(fs::exists(game.SaveFolder() + "Log.html"));
    EXPECT_FALSE(fs::exists(game.SaveFolder() + "app.ini"));
}

// Files of the save folder that are no regular files: the start never waits on them or reads them without end,
// the game keeps its save folder, and what it cannot read it never writes over.
TEST(SaveFolderInGameTest, SaveFolderFilesThatAreNoRegularFilesNeverStopTheGame)
{
    const auto fifo = [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); };
    struct Case
    {
        const char* file;
        const char* what;
        std::function<void(const std::string&)> make;
        bool keptByTheGame; //!< still the same thing after the run
        const char* logLine;
    };
    const std::string outside = fs::temp_directory_path() / ("precious_" + std::to_string(::getpid()));
    // The console is made once per process and reads its history then: its case comes first.
    const Case cases[] = {
        {"ConsoleHistory.txt", "a FIFO", fifo, true, "it is not a regular file that can be read; it is left as it is"},
        // A FIFO without a reader gets no log, a device of the user's the log as it stands.
        {"Log.html", "a FIFO", fifo, true, ""},
        {"Log.html", "a link to an endless device",
         [](const std::string& path) { fs::create_symlink("/dev/zero", path); }, true, ""},
        {"app.ini", "a FIFO", fifo, true, "cannot be read: the game runs on the default settings and leaves it"},
        {"writetest.dat", "a FIFO", fifo, false, ""},
        {"writetest.dat", "a link to a file elsewhere",
         [&](const std::string& path) { fs::create_symlink(outside, path); }, false, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.file) + ": " + c.what);
        test_support::WriteFile(outside, "precious");
        GameDriver game;
        const std::string folder = game.SaveFolder();
        fs::create_directories(folder);
        c.make(folder + c.file);
        const fs::file_type before = fs::symlink_status(folder + c.file).type();
        if (*c.logLine)
            game.ExpectTrouble(c.logLine);

        ASSERT_TRUE(game.Start());
        EXPECT_TRUE(game.Step(2));
        EXPECT_EQ(game.RunLua("GM:AddPlayer('Ann')"), "");
        EXPECT_EQ(game.Close(), 0);

        EXPECT_TRUE(Contains(game.ReadSaveFile("data/users.xml"), "Name=\"Ann\"")) << "saved in its own folder";
        EXPECT_EQ(test_support::ReadFile(outside), "precious");
        if (std::string(c.file) != "Log.html")
        {
            const std::string log = game.ReadSaveFile("Log.html");
            EXPECT_TRUE(Contains(log, "OAK is created.")) << "the log is in the save folder";
            EXPECT_TRUE(Contains(log, c.logLine)) << log;
        }
        if (c.keptByTheGame)
        {
            EXPECT_EQ(fs::symlink_status(folder + c.file).type(), before);
        }
        else if (std::string(c.file) == "writetest.dat")
        {
            EXPECT_FALSE(fs::exists(fs::symlink_status(folder + c.file)));
        }
    }
    fs::remove(outside);
}

// The save folder moved away while the game runs, and another copy started on a new folder under the path: the
// game goes on saving into the folder it locked, and never touches the other copy's.
TEST(SaveFolderInGameTest, TheGameKeepsSavingIntoTheFolderItLockedWhenThatIsMovedAway)
{
    GameDriver game;
    ASSERT_TRUE(game.Start());
    EXPECT_EQ(game.RunLua("GM:AddPlayer('Ann')"), "");
    EXPECT_EQ(game.EvalLua("GM:SavePlayers()"), "true");
    const std::string folder = game.SaveFolder();
    const std::string moved = folder.substr(0, folder.size() - 1) + ".moved/";
    fs::rename(folder, moved);
    const pid_t other = StartOtherCopyAt(folder);

    EXPECT_EQ(game.RunLua("GM:AddPlayer('Bob')"), "");
    EXPECT_EQ(game.EvalLua("GM:SavePlayers()"), "true");
    EXPECT_TRUE(game.Step());
    EXPECT_EQ(game.Close(), 0);
    Kill(other);

    EXPECT_EQ(test_support::ReadFile(folder + "data/users.xml"), "the other copy's players");
    EXPECT_EQ(EntriesBelow(folder), (std::set<std::string>{"data", "data/users.xml"}));
    const std::string saved = test_support::ReadFile(moved + "data/users.xml");
    EXPECT_TRUE(Contains(saved, "Name=\"Ann\"") && Contains(saved, "Name=\"Bob\"")) << saved;
    EXPECT_TRUE(fs::is_regular_file(moved + "data/Bob_state.xml"));
    EXPECT_TRUE(Contains(test_support::ReadFile(moved + "app.log"), "The End.")) << "the engine's log too";
}

// The save folder moved away, and another copy started on a folder whose name differs only in letter case: the
// game looks names up inside the folder it locked, so its saves and the removal of a player's file stay there.
TEST(SaveFolderInGameTest, AfterAMoveNoFileOperationReachesAFolderOfTheSameNameInAnotherLetterCase)
{
    GameDriver game;
    ASSERT_TRUE(game.Start());
    EXPECT_EQ(game.RunLua("GM:AddPlayer('Ann')\nGM:AddPlayer('Bob')"), "");
    EXPECT_EQ(game.EvalLua("GM:SavePlayers()"), "true");
    const std::string folder = game.SaveFolder();
    const std::string moved = folder.substr(0, folder.size() - 1) + ".moved/";
    fs::rename(folder, moved);
    std::string otherCase = folder;
    otherCase[otherCase.size() - 2] = 'K'; // "Lanterns at DusK"
    const pid_t other = StartOtherCopyAt(otherCase);
    test_support::WriteFile(otherCase + "data/Ann_state.xml", "the other copy's Ann");

    EXPECT_EQ(game.EvalLua("GM:DeletePlayer('Ann')"), "true");
    EXPECT_EQ(game.RunLua("GM:AddPlayer('Cid')"), "");
    EXPECT_EQ(game.EvalLua("GM:SavePlayers()"), "true");
    EXPECT_EQ(game.Close(), 0);
    Kill(other);

    EXPECT_EQ(test_support::ReadFile(otherCase + "data/users.xml"), "the other copy's players");
    EXPECT_EQ(test_support::ReadFile(otherCase + "data/Ann_state.xml"), "the other copy's Ann");
    EXPECT_EQ(EntriesBelow(otherCase), (std::set<std::string>{"data", "data/users.xml", "data/Ann_state.xml"}));
    EXPECT_FALSE(fs::exists(moved + "data/Ann_state.xml")) << "the deleted player's file goes";
    const std::string saved = test_support::ReadFile(moved + "data/users.xml");
    EXPECT_TRUE(!Contains(saved, "Name=\"Ann\"") && Contains(saved, "Name=\"Bob\"") && Contains(saved, "Name=\"Cid\""))
        << saved;
    EXPECT_TRUE(fs::is_regular_file(moved + "data/Cid_state.xml"));
}

// The save folder removed while the game runs: the game cannot save into the folder it locked, so it writes
// nothing, least of all into the folder another copy made under the path; it says so and keeps its players.
TEST(SaveFolderInGameTest, AGameWhoseFolderWasRemovedWritesNothingSaysSoAndKeepsItsPlayers)
{
    GameDriver game;
    ASSERT_TRUE(game.Start());
    EXPECT_EQ(game.RunLua("GM:AddPlayer('Ann')"), "");
    const std::string folder = game.SaveFolder();
    fs::remove_all(folder);
    const pid_t other = StartOtherCopyAt(folder);

    testing::internal::CaptureStderr();
    EXPECT_EQ(game.EvalLua("GM:SavePlayers()"), "false");
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(Contains(said, "Error: Failed to save XML document")) << said;
    EXPECT_EQ(game.EvalLua("GM:GetProfilesCount()"), "1");
    EXPECT_EQ(game.EvalLua("GM:GetPlayer('Ann') ~= nil"), "true");
    EXPECT_EQ(game.Close(), 0);
    Kill(other);

    EXPECT_EQ(test_support::ReadFile(folder + "data/users.xml"), "the other copy's players");
    EXPECT_EQ(EntriesBelow(folder), (std::set<std::string>{"data", "data/users.xml"}));
}

// Someone else who can write into a shared save folder (/var/games) puts links there to files or folders of the
// player's, or root runs the game on another user's save folder (sudo keeping HOME) that holds that user's links to
// files only root may read: no file is read or written through them, the game takes the names as missing and says
// so.
TEST(SaveFolderInGameTest, AnotherUsersLinkInTheSaveFolderIsNeitherReadNorWrittenThrough)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a link to another user";
    const std::string outside = fs::temp_directory_path() / ("precious_" + std::to_string(::getpid()));
    const std::string outsideFolder = outside + ".folder";
    struct Case
    {
        const char* name;
        const std::string& target;
        bool whileRunning;       //!< put there after the start, else before it
        bool linkOwnersFolder;   //!< the save folder belongs to the link's owner
    };
    const Case cases[] = {
        {"app.log", outside, false, false},  {"Log.html", outside, true, false}, {"app.ini", outside, false, false},
        {"data", outsideFolder, false, false}, {"app.log", outside, false, true},  {"Log.html", outside, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SCOPED_TRACE(c.linkOwnersFolder ? "in the link owner's save folder" : "in root's save folder");
        test_support::WriteFile(outside, "[precious]\nsecret=1\n");
        fs::permissions(outside, fs::perms::owner_read | fs::perms::owner_write);
        fs::create_directories(outsideFolder);
        test_support::WriteFile(outsideFolder + "/users.xml", "precious");
        GameDriver game;
        const std::string link = game.SaveFolder() + c.name;
        const auto plant = [&]
        {
            fs::remove(link);
            fs::create_symlink(c.target, link);
            ASSERT_EQ(::lchown(link.c_str(), 65534, 65534), 0);
        };
        fs::create_directories(game.SaveFolder());
        if (c.linkOwnersFolder)
        {
            ASSERT_EQ(::chown(game.SaveFolder().c_str(), 65534, 65534), 0);
        }
        if (!c.whileRunning)
            plant();

        ASSERT_TRUE(game.Start());
        if (c.whileRunning)
            plant();
        EXPECT_EQ(game.RunLua("GM:AddPlayer('Ann') Log('a row')"), "");
        EXPECT_EQ(game.EvalLua("GM:SavePlayers()"), "true");
        EXPECT_TRUE(game.Step());
        EXPECT_EQ(game.Close(), 0);

        EXPECT_EQ(test_support::ReadFile(outside), "[precious]\nsecret=1\n");
        EXPECT_EQ(test_support::ReadFile(outsideFolder + "/users.xml"), "precious");
        EXPECT_EQ(std::distance(fs::directory_iterator(outsideFolder), fs::directory_iterator()), 1);
        EXPECT_FALSE(Contains(game.ReadSaveFile(c.name), "precious")) << "nothing is copied out of the link";
        if (!c.whileRunning)
        {
            EXPECT_FALSE(fs::is_symlink(link)) << "the game's own file took the link's place";
            EXPECT_TRUE(Contains(game.ReadSaveFile("Log.html"), "The link " + link + " belongs to user 65534"));
        }
    }
    fs::remove(outside);
    fs::remove_all(outsideFolder);
}

// A player who keeps the save folder's "data" on another disk through a link of their own saves as the game loads.
TEST(SaveFolderInGameTest, APlayersOwnDataLinkSavesAsItLoads)
{
    test_support::TempFolder otherDisk;
    const std::string data = otherDisk.MakeFolder("data");
    {
        GameDriver game;
        fs::create_directories(game.SaveFolder());
        fs::create_symlink(data, game.SaveFolder() + "data");
        ASSERT_TRUE(game.Start());
        EXPECT_EQ(game.RunLua("GM:AddPlayer('Ann')"), "");
        EXPECT_EQ(game.EvalLua("GM:SavePlayers()"), "true");
        EXPECT_EQ(game.Close(), 0);
        EXPECT_TRUE(fs::is_symlink(game.SaveFolder() + "data"));
    }
    EXPECT_TRUE(Contains(test_support::ReadFile(data + "/users.xml"), "Name=\"Ann\""));
    EXPECT_TRUE(fs::is_regular_file(data + "/Ann_state.xml"));
}

// Saves cut short by a kill leave temporary files in the save folder; the next start removes them once it holds
// the lock (a second copy leaves them, see above: they may be the first copy's saves under way). Only the temporary
// names of the files the game saves in that folder are its own: a player's files named alike stay.
TEST(SaveFolderInGameTest, TheNextStartRemovesTheTemporaryFilesOfSavesCutShort)
{
    GameDriver game;
    const std::string folder = game.SaveFolder();
    fs::create_directories(folder + "data");
    const std::set<std::string> removed = {kLeftover,
                                           "data/.Ann_state.xml.oak-0a1B2c",
                                           ".Log.html.oak-zzzzzz",
                                           ".app.log.oak-abc123",
                                           ".app.ini.oak-ABCDEF",
                                           ".CONSOLEHISTORY.TXT.oak-a1b2c3"};
    const std::set<std::string> kept = {"notes.tmp-12345",
                                        "data/Alice_state.xml.tmp-backup",
                                        ".diary.oak-backup",
                                        "data/.notes.oak-vacati",
                                        ".users.xml.oak-abcdef",           // saved in data/, not here
                                        "data/.Log.html.oak-abcdef",       // saved here, not in data/
                                        "data/.a..b_state.xml.oak-abcdef", // no player's name
                                        "data/._state.xml.oak-abcdef"};
    for (const std::string& leftover : removed)
        test_support::WriteFile(folder + leftover, "cut short");
    for (const std::string& own : kept)
        test_support::WriteFile(folder + own, "the player's");

    ASSERT_TRUE(game.Start());
    EXPECT_EQ(game.Close(), 0);

    const std::set<std::string> entries = EntriesBelow(folder);
    for (const std::string& leftover : removed)
        EXPECT_EQ(entries.count(leftover), 0u) << leftover;
    for (const std::string& own : kept)
        EXPECT_EQ(test_support::ReadFile(folder + own), "the player's") << own;
    EXPECT_TRUE(Contains(game.ReadSaveFile("Log.html"), "Removed 6 temporary files that interrupted saves left in"));
}

} // namespace
