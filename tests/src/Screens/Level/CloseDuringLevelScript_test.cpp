#include "tests/src/Screens/Level/LevelTestSupport.h"

#include "platform/DisplayLoss.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <thread>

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
};

std::atomic<int> g_displayLossEnd{0};

void RecordDisplayLossEnd(int exitCode)
{
    g_displayLossEnd = exitCode;
}

std::string NameOf(const ::testing::TestParamInfo<ERequest>& request)
{
    const char* const names[] = {"WindowClose", "Terminate", "Interrupt", "Hangup", "DisplayLoss"};
    return names[static_cast<int>(request.param)];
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
        // SDL answers SIGINT only when nobody has set it aside, as a shell does for a job it starts in the background.
        std::signal(SIGINT, SIG_DFL);
        AtticTest::SetUp();
        platform::DisplayLoss::SetEnder(&RecordDisplayLossEnd);
    }

    void TearDown() override
    {
        // The loss's watchdog keeps the recording ender it started with.
        platform::DisplayLoss::SetEnder(nullptr);
        platform::DisplayLoss::ResetForTests();
    }

    void Send(ERequest request)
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
        }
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
            Send(GetParam());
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
