#include "tests/src/Screens/Level/LevelTestSupport.h"

#include "platform/DisplayLoss.h"
#include "platform/sdl/CloseSignals.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <thread>
#include <tuple>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

// A level script stuck in an endless loop (one that even catches the error it is ended with and loops again) must
// not keep the game from closing. Each close request, sent from another thread while the game's thread runs the
// script, ends the script; then the game saves and exits as usual. A lost display takes its own way out: the last
// words save, and the process ends with code 1 (recorded here instead of taken).

namespace
{

const char* const kClosing = "the game is closing";

enum class ERequest
{
    WindowClose,
    Terminate,
    Interrupt,
    Hangup,
    DisplayLoss,
    InGameExit, //!< the game's own Exit, which the script asks for itself
};

std::atomic<int> g_displayLossEnd{0};

void RecordDisplayLossEnd(int exitCode)
{
    g_displayLossEnd = exitCode;
}

std::string RequestName(ERequest request)
{
    const char* const names[] = {"WindowClose", "Terminate", "Interrupt", "Hangup", "DisplayLoss", "InGameExit"};
    return names[static_cast<int>(request)];
}

std::string NameOf(const ::testing::TestParamInfo<ERequest>& request)
{
    return RequestName(request.param);
}

void SendRequest(testing_support::GameDriver& game, ERequest request)
{
    switch (request)
    {
    case ERequest::WindowClose:
        game.SendWindowClose();
        break;
    case ERequest::Terminate:
        ::kill(::getpid(), SIGTERM);
        break;
    case ERequest::Interrupt:
        ::kill(::getpid(), SIGINT);
        break;
    case ERequest::Hangup:
        ::kill(::getpid(), SIGHUP);
        break;
    case ERequest::DisplayLoss:
        game.LoseDisplay();
        break;
    case ERequest::InGameExit:
        break;
    }
}

//! SDL and the game answer SIGINT only when nobody has set it aside, as a shell does for a job it starts in the
//! background. The signals are caught when video starts, which a run of the game earlier in this process (or in the
//! parent of this child) may have done already, so they are caught again here.
void LetInterruptsIn()
{
    std::signal(SIGINT, SIG_DFL);
    platform::CatchCloseSignals();
}

bool WaitFor(const std::function<bool()>& condition)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

class CloseDuringLevelScriptTest : public level_test::AtticTest, public ::testing::WithParamInterface<ERequest>
{
protected:
    void SetUp() override
    {
        LetInterruptsIn();
        AtticTest::SetUp();
        platform::ExitWatchdog::SetEnder(&RecordDisplayLossEnd);
    }

    void TearDown() override
    {
        // The loss's watchdog keeps the recording ender it started with.
        platform::ExitWatchdog::SetEnder(nullptr);
        platform::DisplayLoss::ResetForTests();
    }
};

TEST_P(CloseDuringLevelScriptTest, EndsTheScriptThenSavesAndExits)
{
    game.ExpectTrouble(kClosing);
    const std::string looping = game.SaveFolder() + "looping";
    const std::string players = game.SaveFolder() + "data/users.xml";
    ASSERT_EQ(game.RunLua("GM:AddPlayer('Ada')\n"
                          "function CurrentLevel:OnUpdate()\n"
                          "    io.open('" +
                          looping +
                          "', 'w'):close()\n"
                          "    while true do pcall(function() while true do end end) end\n"
                          "end\n"),
              "");
    std::filesystem::remove(players);

    std::atomic<bool> frameEnded{false};
    bool requestSent = false;
    std::string playersAtTheLoss;
    std::thread requester(
        [&]
        {
            WaitFor([&] { return frameEnded || std::filesystem::exists(looping); });
            if (frameEnded)
                return;
            requestSent = true;
            SendRequest(game, GetParam());
            if (GetParam() == ERequest::DisplayLoss)
            {
                // The process would end here; as it goes on, the window's close lets the run end.
                WaitFor([] { return g_displayLossEnd != 0; });
                playersAtTheLoss = test_support::ReadFile(players);
                game.SendWindowClose();
            }
            if (!WaitFor([&] { return frameEnded.load(); }))
            {
                std::fprintf(stderr, "The request did not end the level's script within a minute\n");
                std::_Exit(1);
            }
        });
    const bool running = game.Step();
    frameEnded = true;
    requester.join();
    ASSERT_TRUE(requestSent) << "the level's script never ran";
    ASSERT_TRUE(running);

    EXPECT_FALSE(game.Step(5));
    EXPECT_EQ(game.ExitCode(), 0);
    EXPECT_NE(test_support::ReadFile(players).find("Ada"), std::string::npos);
    EXPECT_NE(game.ReadSaveFile("Log.html").find(kClosing), std::string::npos);
    if (GetParam() == ERequest::DisplayLoss)
    {
        EXPECT_EQ(g_displayLossEnd, platform::DisplayLoss::kExitCode);
        EXPECT_NE(playersAtTheLoss.find("Ada"), std::string::npos) << "the last words saved";
    }
}

INSTANTIATE_TEST_SUITE_P(EachRequest, CloseDuringLevelScriptTest,
                         ::testing::Values(ERequest::WindowClose, ERequest::Terminate, ERequest::Interrupt,
                                           ERequest::Hangup, ERequest::DisplayLoss),
                         &NameOf);

} // namespace

// Scripts that no hook can reach, and scripts that try to get rid of the hook. Those the hook reaches end, and the
// game saves and exits as usual (0). For the others the exit watchdog ends the process (1) a few seconds after the
// request, leaving the players list the game saved before as it was and saying why on standard error. The game
// runs in a child process, as the watchdog's end takes the whole process; the test reads what it left behind.

namespace
{

const char* const kWatchdogEnd = "The game did not finish closing in time after a close request";

struct SHang
{
    const char* name;
    //! The body of the level's OnUpdate; Mark() tells the test that the hang begins.
    const char* onUpdate;
    bool hookEndsIt;
};

// Years of backtracking inside C.
const SHang kPatternSearch = {"PatternSearch", "Mark()\nstring.find(string.rep('a', 40), string.rep('a*', 40) .. 'b')",
                              false};

const SHang kHangs[] = {
    // Lua runs the handler of the hook's own error with hooks off.
    {"XpcallHandler", "xpcall(function() Mark() while true do end end, function() while true do end end)", false},
    // The collector runs finalisers with hooks off.
    {"Finaliser",
     "local proxy = newproxy(true)\n"
     "getmetatable(proxy).__gc = function() Mark() while true do end end\n"
     "proxy = nil\n"
     "collectgarbage()",
     false},
    {"HookTurnedOff", "debug.sethook()\nMark()\nwhile true do end", true},
    {"OwnHookSet", "debug.sethook(function() end, 'l')\nMark()\nwhile true do end", true},
    // Lua runs a script's own hook function with hooks off.
    {"OwnHookLoops", "debug.sethook(function() Mark() while true do end end, 'l')\nlocal next = 1", false},
    kPatternSearch,
    // Loops out of the hook's reach on what the game's way out does itself (a row logged, the players saved): what a
    // script does is never the way out's progress.
    {"XpcallHandlerLogs",
     "xpcall(function() Mark() while true do end end, function() while true do Log('spin') end end)", false},
    {"XpcallHandlerSaves",
     "xpcall(function() Mark() while true do end end, function() while true do GM:SavePlayers() end end)", false},
    {"OwnHookLogs", "debug.sethook(function() Mark() while true do Log('spin') end end, 'l')\nlocal next = 1", false},
    // Each new coroutine counts its instructions anew.
    {"NewCoroutineEachRound",
     "Mark()\nwhile true do coroutine.resume(coroutine.create(function() while true do end end)) end", true},
    {"NewCoroutineEachRoundOneLevelDeeper",
     "Mark()\n"
     "while true do coroutine.resume(coroutine.create(function()\n"
     "    while true do coroutine.resume(coroutine.create(function() while true do end end)) end\n"
     "end)) end",
     true},
};

constexpr int kChildSetUpFailed = 90;
constexpr int kChildGameGoesOn = 91;

//! In the child: starts the game, plays into the attic, runs script and sends standard error to errorsFile; ends the
//! child with kChildSetUpFailed when any of that fails.
void StartChildInAttic(testing_support::GameDriver& game, const std::string& script, const std::string& errorsFile)
{
    LetInterruptsIn();
    if (!game.Start())
        std::_Exit(kChildSetUpFailed);
    level_test::OpenAttic(game);
    if (::testing::Test::HasFailure() || game.RunLua(script) != "")
        std::_Exit(kChildSetUpFailed);
    const int log = ::open(errorsFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(log, STDERR_FILENO);
}

//! In the child: runs the game into the script's loop and ends the child with the game's exit code, unless
//! something else ends the process first.
[[noreturn]] void RunChildToItsEnd(testing_support::GameDriver& game)
{
    game.Step();
    game.Step(5);
    std::_Exit(game.HasEnded() ? game.ExitCode() : kChildGameGoesOn);
}

//! The child's wait status; fails the test (killing the child) when the child does not end in time: two minutes
//! for the start, afterRequest once the file requested exists.
int AwaitChild(pid_t child, const std::string& requested, std::chrono::seconds afterRequest)
{
    const auto start = std::chrono::steady_clock::now();
    std::optional<std::chrono::steady_clock::time_point> requestedAt;
    for (;;)
    {
        int status = 0;
        if (::waitpid(child, &status, WNOHANG) == child)
            return status;
        const auto now = std::chrono::steady_clock::now();
        if (!requestedAt && std::filesystem::exists(requested))
            requestedAt = now;
        if (now - requestedAt.value_or(start) > (requestedAt ? afterRequest : std::chrono::seconds(120)))
        {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            ADD_FAILURE() << (requestedAt ? "The game did not end in time after the request"
                                          : "The game did not get to the hang within two minutes");
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

using HangAndRequest = std::tuple<SHang, ERequest>;

std::string HangName(const ::testing::TestParamInfo<HangAndRequest>& info)
{
    return std::string(std::get<0>(info.param).name) + "_" + RequestName(std::get<1>(info.param));
}

class HangingScriptTest : public ::testing::TestWithParam<HangAndRequest>
{
protected:
    std::string File(const char* name) const { return game.SaveFolder() + name; }

    //! In the child: plays into the attic, adds and saves a player, sets the hang going and sends the request once it
    //! began. Ends with the game's exit code, unless something else ends the process first.
    [[noreturn]] void RunChild()
    {
        const SHang& hang = std::get<0>(GetParam());
        const std::string exitFirst = std::get<1>(GetParam()) == ERequest::InGameExit ? "APP:Exit()\n" : "";
        StartChildInAttic(game,
                          "GM:AddPlayer('Ada')\n"
                          "GM:SavePlayers()\n"
                          "function Mark() io.open('" +
                              File("hanging") +
                              "', 'w'):close() end\n"
                              "function CurrentLevel:OnUpdate()\n" +
                              exitFirst + hang.onUpdate + "\nend\n",
                          File("stderr.txt"));
        std::filesystem::copy_file(File("data/users.xml"), File("users-before.xml"));
        if (hang.hookEndsIt)
            std::filesystem::remove(File("data/users.xml"));
        std::thread(
            [this]
            {
                WaitFor([this] { return std::filesystem::exists(File("hanging")); });
                // A close signal stops a script at its next instruction: the request goes once the hang that
                // follows Mark() has begun (a pattern search must be inside C by then).
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
                SendRequest(game, std::get<1>(GetParam()));
                test_support::WriteFile(File("requested"), "");
            })
            .detach();
        RunChildToItsEnd(game);
    }

    testing_support::GameDriver game; // never started here: the child runs it
};

TEST_P(HangingScriptTest, TheRequestEndsTheGameAndLeavesWhatItSavedIntact)
{
    const SHang& hang = std::get<0>(GetParam());
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        RunChild();
    const int status = AwaitChild(child, File("requested"), std::chrono::seconds(30));
    ASSERT_NE(status, -1);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    const std::string players = test_support::ReadFile(File("data/users.xml"));
    const std::string errors = test_support::ReadFile(File("stderr.txt"));
    if (hang.hookEndsIt)
    {
        EXPECT_EQ(WEXITSTATUS(status), 0) << errors;
        EXPECT_NE(test_support::ReadFile(File("Log.html")).find(kClosing), std::string::npos);
        EXPECT_NE(players.find("Ada"), std::string::npos) << "saved on the way out";
    }
    else
    {
        EXPECT_EQ(WEXITSTATUS(status), platform::ExitWatchdog::kExitCode) << errors;
        EXPECT_NE(errors.find(kWatchdogEnd), std::string::npos) << errors;
        EXPECT_EQ(players, test_support::ReadFile(File("users-before.xml")));
        EXPECT_NE(players.find("Ada"), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(EachHang, HangingScriptTest,
                         ::testing::Combine(::testing::ValuesIn(kHangs),
                                            ::testing::Values(ERequest::WindowClose, ERequest::Terminate)),
                         &HangName);

// Every close signal reaches the watchdog while the game's thread is inside C, and so does the game's own Exit.
INSTANTIATE_TEST_SUITE_P(OtherSignals, HangingScriptTest,
                         ::testing::Combine(::testing::Values(kPatternSearch),
                                            ::testing::Values(ERequest::Interrupt, ERequest::Hangup,
                                                              ERequest::InGameExit)),
                         &HangName);

} // namespace

// A script loop that spends its time waiting (for a program it runs, on a pipe it reads) ends once its wait returns
// after a close signal, which reaches it at its next instruction: the game saves the player added in the session and
// exits as for any script a close ends. The game runs in a child process, signalled from outside as a user's system
// signals it, 3 s into the loop.

namespace
{

struct SWaitingLoop
{
    const char* name;
    const char* loop;
};

const SWaitingLoop kWaitingLoops[] = {
    {"ShortSleeps", "while true do os.execute('sleep 0.05') end"},
    {"LongSleeps", "while true do os.execute('sleep 1') end"},
    {"PipeReads", "while true do local pipe = io.popen('sleep 0.2; echo x') pipe:read('*a') pipe:close() end"},
};

std::string WaitingLoopName(const ::testing::TestParamInfo<SWaitingLoop>& info)
{
    return info.param.name;
}

class WaitingScriptTest : public ::testing::TestWithParam<SWaitingLoop>
{
protected:
    std::string File(const char* name) const { return game.SaveFolder() + name; }

    //! In the child: plays into the attic, adds a player that is not saved yet and sets the loop going. Ends with
    //! the game's exit code, unless something else ends the process first.
    [[noreturn]] void RunChild()
    {
        StartChildInAttic(game,
                          "GM:AddPlayer('Ada')\n"
                          "function CurrentLevel:OnUpdate()\n"
                          "    io.open('" +
                              File("waiting") + "', 'w'):close()\n" + GetParam().loop + "\nend\n",
                          File("stderr.txt"));
        std::filesystem::remove(File("data/users.xml"));
        RunChildToItsEnd(game);
    }

    testing_support::GameDriver game; // never started here: the child runs it
};

TEST_P(WaitingScriptTest, ACloseSignalEndsTheLoopAndTheGameSavesAndExits)
{
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        RunChild();
    if (WaitFor([&] { return std::filesystem::exists(File("waiting")); }))
    {
        std::this_thread::sleep_for(std::chrono::seconds(3));
        ::kill(child, SIGTERM);
        test_support::WriteFile(File("requested"), "");
    }
    const int status = AwaitChild(child, File("requested"), std::chrono::seconds(10));
    ASSERT_NE(status, -1);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << test_support::ReadFile(File("stderr.txt"));
    EXPECT_NE(test_support::ReadFile(File("Log.html")).find(kClosing), std::string::npos);
    EXPECT_NE(test_support::ReadFile(File("data/users.xml")).find("Ada"), std::string::npos) << "saved on the way out";
}

INSTANTIATE_TEST_SUITE_P(EachWait, WaitingScriptTest, ::testing::ValuesIn(kWaitingLoops), &WaitingLoopName);

} // namespace
