#include "tests/support/HoldingProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

// A test program that is killed leaves none of the processes its support code started behind.

namespace
{

//! Orphans below this process come back to it while the object lives, so the test can wait for them.
class CSubreaper
{
public:
    CSubreaper() { EXPECT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0); }
    ~CSubreaper() { ::prctl(PR_SET_CHILD_SUBREAPER, 0); }
    CSubreaper(const CSubreaper&) = delete;
    CSubreaper& operator=(const CSubreaper&) = delete;
};

//! Whether process, a child of this one (by birth or as an orphan), ends within ten seconds; kills it otherwise.
bool EndsSoon(pid_t process)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline)
    {
        if (::waitpid(process, nullptr, WNOHANG) == process)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(process, SIGKILL);
    ::waitpid(process, nullptr, 0);
    return false;
}

TEST(HoldingProcess, EndsWithTheTestProgramThatStartedIt)
{
    const CSubreaper subreaper;
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    // The child stands for a test program: it starts a holding process, says which, and is killed.
    const pid_t program = ::fork();
    ASSERT_GE(program, 0);
    if (program == 0)
    {
        const pid_t holder = testing_support::StartHoldingProcess([] { return true; });
        (void)!::write(report[1], &holder, sizeof holder);
        ::pause();
        ::_exit(0);
    }
    ::close(report[1]);
    pid_t holder = 0;
    const bool told = ::read(report[0], &holder, sizeof holder) == static_cast<ssize_t>(sizeof holder);
    ::close(report[0]);
    ::kill(program, SIGKILL);
    ::waitpid(program, nullptr, 0);
    ASSERT_TRUE(told);
    EXPECT_TRUE(EndsSoon(holder)) << "the holding process outlived its test program";
}

} // namespace
