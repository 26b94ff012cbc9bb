#include "framework/bellwright/SaveFolderLock.h"

#include "tests/support/HoldingProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// One copy of the game at a time owns a save folder; the lock is tried across processes, as two copies of the
// game meet.

namespace
{

namespace fs = std::filesystem;

class SaveFolderLockTest : public testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/oak_lock_XXXXXX";
        m_folder = std::string(::mkdtemp(pattern)) + "/";
    }
    void TearDown() override { fs::remove_all(m_folder); }

    //! A process that takes the lock and holds it until killed; returns once it holds it.
    pid_t StartHolder()
    {
        return testing_support::StartHoldingProcess([this] {
            static SaveFolderLock lock; // held until the process is killed
            return lock.Acquire(m_folder);
        });
    }

    //! Whether another process can take the lock now.
    bool OtherProcessGetsTheLock()
    {
        const pid_t child = ::fork();
        if (child == 0)
        {
            SaveFolderLock lock;
            ::_exit(lock.Acquire(m_folder) ? 0 : 1);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    static void Kill(pid_t child)
    {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
    }

    std::string m_folder;
};

TEST_F(SaveFolderLockTest, OneProcessAtATimeOwnsTheFolderUntilItEndsHoweverItEnds)
{
    const pid_t holder = StartHolder();
    SaveFolderLock lock;
    EXPECT_FALSE(lock.Acquire(m_folder));
    EXPECT_FALSE(lock.IsHeld());
    Kill(holder); // killed without any chance to let go

    ASSERT_TRUE(lock.Acquire(m_folder));
    EXPECT_TRUE(lock.IsHeld());
    EXPECT_FALSE(OtherProcessGetsTheLock());
    EXPECT_TRUE(fs::is_regular_file(m_folder + SaveFolderLock::kFileName));
}

TEST_F(SaveFolderLockTest, ReleasedWhenTheOwnerGoesAndFreeWhenNoLockFileCanBeMade)
{
    {
        SaveFolderLock lock;
        ASSERT_TRUE(lock.Acquire(m_folder));
    }
    EXPECT_TRUE(OtherProcessGetsTheLock());

    // Something that is no regular file under the lock's name shows no other copy: the folder counts as free.
    const std::string path = m_folder + SaveFolderLock::kFileName;
    fs::remove(path);
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    SaveFolderLock lock;
    EXPECT_TRUE(lock.Acquire(m_folder));
    EXPECT_FALSE(lock.IsHeld());
    EXPECT_TRUE(fs::is_fifo(path));
}

} // namespace
