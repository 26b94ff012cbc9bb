#include "framework/bellwright/SaveFolderLock.h"

#include "tests/support/FailingSystemCall.h"
#include "tests/support/HoldingProcess.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

// One copy of the game at a time owns a save folder; the lock is tried across processes, as two copies of the
// game meet.

namespace
{

namespace fs = std::filesystem;
using Result = SaveFolderLock::Result;

class SaveFolderLockTest : public testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/oak_lock_XXXXXX";
        m_folder = std::string(::mkdtemp(pattern)) + "/";
    }
    void TearDown() override { fs::remove_all(m_folder); }

    //! A process that takes the lock, runs then and holds the lock until killed; returns once it holds it.
    pid_t StartHolder(const std::function<void()>& then = [] {})
    {
        return testing_support::StartHoldingProcess(
            [this, &then]
            {
                static SaveFolderLock lock; // held until the process is killed
                const bool taken = lock.Acquire(m_folder) == Result::Taken;
                then();
                return taken;
            });
    }

    //! What another process gets when it tries to take the lock now.
    Result OtherProcessTries()
    {
        const pid_t child = ::fork();
        if (child == 0)
        {
            SaveFolderLock lock;
            ::_exit(static_cast<int>(lock.Acquire(m_folder)));
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return static_cast<Result>(WEXITSTATUS(status));
    }

    static void Kill(pid_t child)
    {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
    }

    std::string LockFile() const { return m_folder + SaveFolderLock::kFileName; }

    std::string m_folder;
};

TEST_F(SaveFolderLockTest, OneProcessAtATimeOwnsTheFolderUntilItEndsHoweverItEnds)
{
    const pid_t holder = StartHolder();
    {
        SaveFolderLock lock;
        EXPECT_EQ(lock.Acquire(m_folder), Result::HeldElsewhere);
        EXPECT_FALSE(lock.IsHeld());
        Kill(holder); // killed without any chance to let go

        ASSERT_EQ(lock.Acquire(m_folder), Result::Taken);
        EXPECT_TRUE(lock.IsHeld());
        EXPECT_EQ(OtherProcessTries(), Result::HeldElsewhere);
        EXPECT_TRUE(fs::is_empty(m_folder)) << "the lock puts nothing in the folder";
    }
    EXPECT_EQ(OtherProcessTries(), Result::Taken);
}

// The folder itself carries the lock: whatever stands under the old lock file's name, or is taken away while the
// owner runs, lets no second copy in and is left as it is.
TEST_F(SaveFolderLockTest, NothingUnderTheLockFileNameLetsASecondCopyIn)
{
    const auto regularFile = [](const std::string& path) { test_support::WriteFile(path, "stray"); };
    const auto fifo = [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); };
    const std::string outside = m_folder.substr(0, m_folder.size() - 1) + ".target";
    struct Case
    {
        const char* what;
        std::function<void(const std::string&)> before; //!< before the owner starts
        std::function<void(const std::string&)> whileOwned = nullptr;
    };
    const Case cases[] = {
        {"a read-only file",
         [&](const std::string& path)
         {
             regularFile(path);
             fs::permissions(path, fs::perms::owner_read);
         }},
        {"a file of another owner",
         [&](const std::string& path)
         {
             regularFile(path);
             ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
             fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
         }},
        {"a link to a file", [&](const std::string& path) { fs::create_symlink(outside, path); }},
        {"a dangling link", [](const std::string& path) { fs::create_symlink("/nonexistent/oak.lock", path); }},
        {"a folder", [](const std::string& path) { fs::create_directory(path); }},
        {"a FIFO", fifo},
        {"a lock file deleted while the owner runs", regularFile, [](const std::string& path) { fs::remove(path); }},
        {"a lock file replaced by a FIFO while the owner runs", regularFile,
         [&](const std::string& path)
         {
             fs::remove(path);
             fifo(path);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        test_support::WriteFile(outside, "precious");
        c.before(LockFile());
        const pid_t holder = StartHolder();
        if (c.whileOwned)
            c.whileOwned(LockFile());
        const fs::file_type made = fs::symlink_status(LockFile()).type();

        SaveFolderLock lock;
        EXPECT_EQ(lock.Acquire(m_folder), Result::HeldElsewhere);
        Kill(holder);
        EXPECT_EQ(lock.Acquire(m_folder), Result::Taken);

        EXPECT_EQ(fs::symlink_status(LockFile()).type(), made);
        EXPECT_EQ(test_support::ReadFile(outside), "precious");
        fs::remove_all(LockFile());
        fs::remove(outside);
    }
}

// SDL shows a message box from a child forked without starting a program; a game killed while the box shows
// leaves the box running.
TEST_F(SaveFolderLockTest, AChildOfTheOwnerThatOutlivesItKeepsNoLock)
{
    struct Case
    {
        const char* what;
        std::function<pid_t()> start;
    };
    const Case cases[] = {
        {"a forked child",
         []
         {
             const pid_t child = ::fork();
             if (child == 0)
                 for (;;)
                     ::pause();
             return child;
         }},
        {"a started program",
         []
         {
             char program[] = "sleep";
             char duration[] = "600";
             char* const arguments[] = {program, duration, nullptr};
             pid_t child = -1;
             ::posix_spawnp(&child, program, nullptr, nullptr, arguments, environ);
             return child;
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        int childPid[2];
        ASSERT_EQ(::pipe(childPid), 0);
        const pid_t holder = StartHolder(
            [&]
            {
                const pid_t child = c.start();
                (void)::write(childPid[1], &child, sizeof child);
            });
        pid_t child = -1;
        ASSERT_EQ(::read(childPid[0], &child, sizeof child), static_cast<ssize_t>(sizeof child));
        ::close(childPid[0]);
        ::close(childPid[1]);
        ASSERT_GT(child, 0);
        Kill(holder);

        EXPECT_EQ(OtherProcessTries(), Result::Taken);
        ::kill(child, SIGKILL);
    }
}

TEST_F(SaveFolderLockTest, WhenNoLockCanBeTakenItSaysWhy)
{
    SaveFolderLock lock;
    EXPECT_EQ(lock.Acquire(m_folder + "missing/"), Result::Impossible);
    EXPECT_FALSE(lock.IsHeld());
    EXPECT_NE(lock.Failure().find(m_folder + "missing/: No such file or directory"), std::string::npos)
        << lock.Failure();

    // A file system without locks.
    testing_support::RunWithFailingSystemCall(SYS_flock, ENOLCK,
                                              [&] { EXPECT_EQ(lock.Acquire(m_folder), Result::Impossible); });
    EXPECT_FALSE(lock.IsHeld());
    EXPECT_NE(lock.Failure().find("No locks available"), std::string::npos) << lock.Failure();
    EXPECT_EQ(lock.Acquire(m_folder), Result::Taken);
}

// A folder that cannot be opened (or locked) for reading: the regular file "savefolder.lock" in it takes the
// lock's part, as on NFS.
TEST_F(SaveFolderLockTest, WhereTheFolderCannotBeLockedTheLockFileCarriesTheLock)
{
    const auto whereFoldersCannotBeOpened = [](const std::function<void()>& work)
    { testing_support::RunWithFailingSystemCall(SYS_openat, EACCES, work, O_DIRECTORY); };
    pid_t holder = -1;
    whereFoldersCannotBeOpened([&] { holder = StartHolder(); });
    EXPECT_TRUE(fs::is_regular_file(LockFile()));
    whereFoldersCannotBeOpened([&] { EXPECT_EQ(OtherProcessTries(), Result::HeldElsewhere); });
    Kill(holder);

    fs::remove(LockFile());
    ASSERT_EQ(::mkfifo(LockFile().c_str(), 0600), 0);
    SaveFolderLock lock;
    whereFoldersCannotBeOpened([&] { EXPECT_EQ(lock.Acquire(m_folder), Result::Impossible); });
    EXPECT_NE(lock.Failure().find(LockFile() + ": not a regular file"), std::string::npos) << lock.Failure();
    EXPECT_TRUE(fs::is_fifo(LockFile()));
}

} // namespace
