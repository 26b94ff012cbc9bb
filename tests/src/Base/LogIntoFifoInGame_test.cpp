#include "tests/support/GameDriver.h"
#include "tests/support/TestFiles.h"

#include "platform/sdl/CloseSignals.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// A player who reads the game's logs through FIFOs (a log viewer, `tail -f` on a pipe) with a reader that stops
// reading and then goes away: the game never waits on the logs, honours the close request, saves the player and
// exits as usual, and the FIFOs stay FIFOs. The game runs in a child process, as a game held in a write would hold
// the test, and one ended by a broken pipe would end it.

namespace
{

namespace fs = std::filesystem;
using testing_support::GameDriver;

constexpr int kChildSetUpFailed = 90;
constexpr int kChildGameGoesOn = 91;
const char* const kLogs[] = {"Log.html", "app.log"};

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

bool WaitFor(const std::string& file, std::chrono::seconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!fs::exists(file))
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

class LogIntoFifoInGameTest : public testing::Test
{
protected:
    std::string File(const std::string& name) const { return game.SaveFolder() + name; }

    //! In the child: starts the game with the logs' readers present, adds a player, logs far more than a pipe holds,
    //! logs again once the readers went away, and asks the game to close with SIGTERM. Ends with the game's exit
    //! code, unless something else ends the process first.
    [[noreturn]] void RunChild(const int readers[2])
    {
        // The child must not hold read ends of its own, or the readers' going away would not show.
        ::close(readers[0]);
        ::close(readers[1]);
        std::signal(SIGTERM, SIG_DFL);
        platform::CatchCloseSignals();
        if (!game.Start() || !game.Step(2) || game.RunLua("GM:AddPlayer('Ann')") != "")
            std::_Exit(kChildSetUpFailed);
        test_support::WriteFile(File("started"), "");
        WaitFor(File("stopped reading"), std::chrono::seconds(60));
        if (game.RunLua("for row = 1, 300 do Log(string.rep('x', 1000)) end") != "" || !game.Step(2))
            std::_Exit(kChildSetUpFailed);
        test_support::WriteFile(File("filled"), "");
        WaitFor(File("gone"), std::chrono::seconds(60));
        if (game.RunLua("for row = 1, 50 do Log('after the reader went away') end") != "" || !game.Step(2))
            std::_Exit(kChildSetUpFailed);
        ::kill(::getpid(), SIGTERM);
        game.Step(10);
        std::_Exit(game.HasEnded() ? game.ExitCode() : kChildGameGoesOn);
    }

    testing_support::GameDriver game; // never started here: the child runs it
};

TEST_F(LogIntoFifoInGameTest, AReaderThatStopsAndGoesAwayNeverHoldsOrEndsTheGame)
{
    fs::create_directories(game.SaveFolder());
    int readers[2];
    for (int log = 0; log < 2; ++log)
    {
        ASSERT_EQ(::mkfifo(File(kLogs[log]).c_str(), 0600), 0);
        readers[log] = ::open(File(kLogs[log]).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(readers[log], 0);
    }
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        RunChild(readers);

    // The readers read a little of the start, then stop; once the game has logged past what a pipe holds, they go.
    const bool started = WaitFor(File("started"), std::chrono::seconds(120));
    std::string read;
    char buffer[4096];
    for (const int reader : readers)
    {
        const ssize_t count = ::read(reader, buffer, sizeof buffer);
        read.append(buffer, count > 0 ? static_cast<std::size_t>(count) : 0);
    }
    test_support::WriteFile(File("stopped reading"), "");
    const bool filled = started && WaitFor(File("filled"), std::chrono::seconds(30));
    for (const int reader : readers)
        ::close(reader);
    test_support::WriteFile(File("gone"), "");

    int status = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(filled ? 60 : 0);
    while (::waitpid(child, &status, WNOHANG) != child)
    {
        if (std::chrono::steady_clock::now() > end)
        {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            FAIL() << (filled ? "The game did not end within a minute of SIGTERM"
                              : "The game was held by its logs once their reader stopped reading");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(Contains(read, "<html>")) << "the log's reader got the start of the page";
    EXPECT_TRUE(Contains(test_support::ReadFile(File("data/users.xml")), "Name=\"Ann\"")) << "the player saved";
    for (const char* log : kLogs)
        EXPECT_EQ(fs::symlink_status(File(log)).type(), fs::file_type::fifo) << log;
}

} // namespace
