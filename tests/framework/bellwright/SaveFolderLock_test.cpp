#include "framework/bellwright/SaveFolderLock.h"

#include "tests/support/FailingSystemCall.h"
#include "tests/support/HoldingProcess.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include <cerrno>
#include <cstring>
#include <csignal>
#include <fcntl.h>
#include <grp.h>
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
    std::optional<Result> OtherProcessTries()
    {
        const pid_t child = ::fork();
        if (child == 0)
        {
            SaveFolderLock lock;
            ::_exit(kFirstResultCode + static_cast<int>(lock.Acquire(m_folder)));
        }
        return ResultOf(child);
    }

    //! The result that child reports with its exit code; nothing when it did not end by itself (a crash, a
    //! signal), which no expected result matches.
    static std::optional<Result> ResultOf(pid_t child)
    {
        int status = 0;
        if (::waitpid(child, &status, 0) != child || !WIFEXITED(status))
            return std::nullopt;
        const int result = WEXITSTATUS(status) - kFirstResultCode;
        if (result < static_cast<int>(Result::Taken) || result > static_cast<int>(Result::Impossible))
            return std::nullopt;
        return static_cast<Result>(result);
    }

    static void Kill(pid_t child)
    {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
    }

    std::string LockFile() const { return m_folder + SaveFolderLock::kFileName; }

    //! The child's exit codes for its results start here, clear of the codes a failing child ends with.
    static constexpr int kFirstResultCode = 40;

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
class LockFileNameTest : public SaveFolderLockTest
{
protected:
    using Change = std::function<void(const std::string&)>;

    //! before makes something under the lock file's name before the owner starts, whileOwned changes it after.
    void ExpectNoSecondCopyWith(const Change& before, const Change& whileOwned = nullptr)
    {
        test_support::WriteFile(Outside(), "precious");
        before(LockFile());
        const pid_t holder = StartHolder();
        if (whileOwned)
            whileOwned(LockFile());
        const fs::file_type made = fs::symlink_status(LockFile()).type();

        SaveFolderLock lock;
        EXPECT_EQ(lock.Acquire(m_folder), Result::HeldElsewhere);
        Kill(holder);
        EXPECT_EQ(lock.Acquire(m_folder), Result::Taken);

        EXPECT_EQ(fs::symlink_status(LockFile()).type(), made);
        EXPECT_EQ(test_support::ReadFile(Outside()), "precious");
        fs::remove_all(LockFile());
        fs::remove(Outside());
    }

    std::string Outside() const { return m_folder.substr(0, m_folder.size() - 1) + ".target"; }
    static void RegularFile(const std::string& path) { test_support::WriteFile(path, "stray"); }
    static void Fifo(const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }
};

TEST_F(LockFileNameTest, NothingUnderTheLockFileNameLetsASecondCopyIn)
{
    struct Case
    {
        const char* what;
        Change before;
        Change whileOwned = nullptr;
    };
    const Case cases[] = {
        {"a read-only file",
         [](const std::string& path)
         {
             RegularFile(path);
             fs::permissions(path, fs::perms::owner_read);
         }},
        {"a link to a file", [&](const std::string& path) { fs::create_symlink(Outside(), path); }},
        {"a dangling link", [](const std::string& path) { fs::create_symlink("/nonexistent/oak.lock", path); }},
        {"a folder", [](const std::string& path) { fs::create_directory(path); }},
        {"a FIFO", &Fifo},
        {"a lock file deleted while the owner runs", &RegularFile, [](const std::string& path) { fs::remove(path); }},
        {"a lock file replaced by a FIFO while the owner runs", &RegularFile,
         [](const std::string& path)
         {
             fs::remove(path);
             Fifo(path);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ExpectNoSecondCopyWith(c.before, c.whileOwned);
    }
}

TEST_F(LockFileNameTest, AFileOfAnotherOwnerUnderTheLockFileNameLetsNoSecondCopyIn)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a file to another owner";
    ExpectNoSecondCopyWith(
        [](const std::string& path)
        {
            RegularFile(path);
            ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
            fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
        });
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

// A file system that cannot lock a folder opened for reading (NFS answers EBADF): the regular file
// "savefolder.lock" in it takes the lock's part.
TEST_F(SaveFolderLockTest, WhereTheFolderCannotBeLockedTheLockFileCarriesTheLock)
{
    const auto whereFoldersCannotBeLocked = [](const std::function<void()>& work)
    { testing_support::RunWithFailingSystemCall(SYS_flock, EBADF, work); };
    pid_t holder = -1;
    whereFoldersCannotBeLocked([&] { holder = StartHolder(); });
    EXPECT_TRUE(fs::is_regular_file(LockFile()));
    whereFoldersCannotBeLocked([&] { EXPECT_EQ(OtherProcessTries(), Result::HeldElsewhere); });
    Kill(holder);
    whereFoldersCannotBeLocked([&] { EXPECT_EQ(OtherProcessTries(), Result::Taken); });

    fs::remove(LockFile());
    ASSERT_EQ(::mkfifo(LockFile().c_str(), 0600), 0);
    SaveFolderLock lock;
    whereFoldersCannotBeLocked([&] { EXPECT_EQ(lock.Acquire(m_folder), Result::Impossible); });
    EXPECT_NE(lock.Failure().find(LockFile() + ": not a regular file"), std::string::npos) << lock.Failure();
    EXPECT_TRUE(fs::is_fifo(LockFile()));
}

// Any other failure takes no lock at all: a lock file taken beside the folder lock of another copy would let both
// copies in.
TEST_F(SaveFolderLockTest, NoOtherFailureFallsBackToTheLockFile)
{
    const pid_t holder = StartHolder();
    struct Case
    {
        const char* what;
        long call;
        int error;
        unsigned flags;
    };
    const Case cases[] = {
        {"the folder may not be locked", SYS_flock, EACCES, 0},
        {"locking is not permitted", SYS_flock, EPERM, 0},
        {"no locks are left", SYS_flock, ENOLCK, 0},
        {"the folder may not be opened", SYS_openat, EACCES, O_DIRECTORY},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        SaveFolderLock lock;
        testing_support::RunWithFailingSystemCall(
            c.call, c.error, [&] { EXPECT_EQ(lock.Acquire(m_folder), Result::Impossible); }, c.flags);
        EXPECT_NE(lock.Failure().find(std::strerror(c.error)), std::string::npos) << lock.Failure();
        EXPECT_FALSE(fs::exists(fs::symlink_status(LockFile())));
    }
    Kill(holder);
}

// A folder whose owner took its read bit (chmod 311) can still be searched and written, and so used: the game
// starts on it, one copy at a time, also beside a copy that may read it (root) and so locks the folder itself.
TEST_F(SaveFolderLockTest, AFolderThatMayNotBeReadIsLockedOneCopyAtATime)
{
    // As root the copies run as user nobody, who owns the folder; as a user, as that user.
    const bool root = ::geteuid() == 0;
    const auto asOwner = [root]
    {
        if (root && (::setgroups(0, nullptr) != 0 || ::setresgid(65534, 65534, 65534) != 0 ||
                     ::setresuid(65534, 65534, 65534) != 0))
            ::_exit(1);
    };
    if (root)
    {
        ASSERT_EQ(::chown(m_folder.c_str(), 65534, 65534), 0);
    }
    ASSERT_EQ(::chmod(m_folder.c_str(), 0311), 0);
    const auto triesAsOwner = [&]
    {
        const pid_t child = ::fork();
        if (child == 0)
        {
            asOwner();
            SaveFolderLock lock;
            ::_exit(kFirstResultCode + static_cast<int>(lock.Acquire(m_folder)));
        }
        return ResultOf(child);
    };
    const auto startOwnersHolder = [&]
    {
        return testing_support::StartHoldingProcess(
            [&]
            {
                asOwner();
                static SaveFolderLock lock; // held until the process is killed
                return lock.Acquire(m_folder) == Result::Taken;
            });
    };

    const pid_t holder = startOwnersHolder();
    EXPECT_EQ(triesAsOwner(), Result::HeldElsewhere);
    if (root)
    {
        EXPECT_EQ(OtherProcessTries(), Result::HeldElsewhere) << "a copy that locks the folder itself";
    }
    Kill(holder);
    EXPECT_EQ(triesAsOwner(), Result::Taken);
    if (root)
    {
        const pid_t rootsHolder = StartHolder();
        EXPECT_EQ(triesAsOwner(), Result::HeldElsewhere) << "beside a copy that locked the folder itself";
        Kill(rootsHolder);
        EXPECT_EQ(OtherProcessTries(), Result::Taken) << "the lock file left behind holds nothing";
    }
    ::chmod(m_folder.c_str(), 0700);
}

// A child that crashes or is killed reports no result, least of all that it took the lock.
TEST_F(SaveFolderLockTest, AChildThatDidNotEndByItselfReportsNoResult)
{
    const pid_t child = ::fork();
    if (child == 0)
    {
        ::raise(SIGKILL);
        ::_exit(kFirstResultCode);
    }
    EXPECT_FALSE(ResultOf(child).has_value());
}

} // namespace
