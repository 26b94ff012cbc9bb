#include "platform/sdl/MessageBoxChild.h"

#include "platform/sdl/CloseSignals.h"

#include <gtest/gtest.h>

#include <csignal>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <thread>

// SDL shows a message box on X11 in a child process and waits for it. A fork made here stands for that child: it
// takes the close signals' default actions and dies with the game, a close request closes it, and a child that
// is not the box's (a web browser the game starts) is left as it was.

namespace
{

enum EChildState
{
    kGoesWithTheGame = 10,
    kLeftAsItWas = 11,
    kSomethingBetween = 12,
};

int StateOfThisChild()
{
    struct sigaction action = {};
    sigaction(SIGTERM, nullptr, &action);
    int deathSignal = 0;
    prctl(PR_GET_PDEATHSIG, &deathSignal);
    if (action.sa_handler == SIG_DFL && deathSignal == SIGKILL)
        return kGoesWithTheGame;
    if (action.sa_handler != SIG_DFL && deathSignal == 0)
        return kLeftAsItWas;
    return kSomethingBetween;
}

//! Forks a child that tells its state in its exit code at once.
pid_t ForkTellingChild()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(StateOfThisChild());
    return child;
}

int ExitCodeOf(pid_t child)
{
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

class MessageBoxChildTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The close signals are caught only where nobody set them aside, as a shell does for a job it starts in
        // the background.
        std::signal(SIGTERM, SIG_DFL);
        platform::CatchCloseSignals();
        platform::TakeCloseSignal();
    }
};

TEST_F(MessageBoxChildTest, OnlyTheChildOfTheBoxThreadGoesWithTheGame)
{
    EXPECT_EQ(ExitCodeOf(ForkTellingChild()), kLeftAsItWas) << "no box shows";
    {
        const platform::MessageBoxChild box;
        EXPECT_EQ(ExitCodeOf(ForkTellingChild()), kGoesWithTheGame) << "the box's child";
        pid_t fromElsewhere = -1;
        std::thread([&] { fromElsewhere = ForkTellingChild(); }).join();
        EXPECT_EQ(ExitCodeOf(fromElsewhere), kLeftAsItWas) << "a child of another thread while the box shows";
    }
    EXPECT_EQ(ExitCodeOf(ForkTellingChild()), kLeftAsItWas) << "the box is gone";
}

TEST_F(MessageBoxChildTest, ACloseRequestClosesTheBoxAndTheGameGoesOnToItsExit)
{
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    std::optional<platform::MessageBoxChild> box;
    box.emplace();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        // The box, shown until someone closes it; a test that goes wrong ends it all the same.
        ::alarm(30);
        static_cast<void>(::write(ready[1], "x", 1));
        for (;;)
            ::pause();
    }
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);
    ::close(ready[1]);
    ::kill(::getpid(), SIGTERM);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    box.reset();
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGTERM) << "closed by the request, not by its own alarm";
    EXPECT_TRUE(platform::TakeCloseSignal()) << "the game goes on to its exit";
}

} // namespace
