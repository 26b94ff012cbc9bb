#include "platform/sdl/SdlPlatform.h"

#include "platform/sdl/CloseSignals.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <iterator>
#include <thread>

// A closed terminal or a logout sends SIGHUP: the game must close as it does on SIGTERM (saving first), not die
// on the spot. Both signals arrive as the window's close request. Code that runs long between two rounds of
// messages (a script) looks for a close request without taking it.

namespace
{

using platform::Message;
using platform::MessageType;

//! Whether a close request arrives within a second.
bool CloseArrives(platform::SdlPlatform& sdl)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (std::chrono::steady_clock::now() < end)
    {
        Message message;
        while (sdl.PollMessage(message))
        {
            if (message.type == MessageType::Close)
                return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

TEST(CloseSignalsTest, HangupAndTerminationBothAskTheWindowToCloseAndTheProcessLivesOn)
{
    platform::SdlPlatform sdl;
    platform::WindowDesc desc;
    desc.title = "Test";
    desc.width = 320;
    desc.height = 240;
    desc.windowed = true;
    ASSERT_NE(sdl.CreateMainWindow(desc), nullptr) << sdl.LastError();
    for (const int signal : {SIGHUP, SIGTERM, SIGHUP})
    {
        SCOPED_TRACE(signal);
        EXPECT_FALSE(CloseArrives(sdl)) << "nothing before the signal";
        ASSERT_EQ(std::raise(signal), 0);
        EXPECT_TRUE(CloseArrives(sdl));
    }
    sdl.DestroyMainWindow();
}

//! The window's close as the window system sends it, after a window event of another kind.
void SendWindowClose()
{
    SDL_Event event = {};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_EXPOSED;
    SDL_PushEvent(&event);
    event.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_PushEvent(&event);
}

TEST(CloseSignalsTest, EachCloseRequestWaitsForTheMessagesAndLookingForItTakesNothing)
{
    // SDL answers SIGINT only when nobody has set it aside, as a shell does for a job it starts in the background.
    std::signal(SIGINT, SIG_DFL);
    platform::SdlPlatform sdl;
    platform::WindowDesc desc;
    desc.title = "Test";
    ASSERT_NE(sdl.CreateMainWindow(desc), nullptr) << sdl.LastError();
    EXPECT_FALSE(CloseArrives(sdl));
    const std::function<void()> requests[] = {
        [] { std::raise(SIGHUP); },
        [] { std::raise(SIGTERM); },
        [] { std::raise(SIGINT); },
        &SendWindowClose,
    };
    for (std::size_t i = 0; i < std::size(requests); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_FALSE(sdl.HasPendingClose());
        requests[i]();
        EXPECT_TRUE(sdl.HasPendingClose());
        EXPECT_TRUE(sdl.HasPendingClose()) << "still there for the messages";
        EXPECT_TRUE(CloseArrives(sdl));
        EXPECT_FALSE(sdl.HasPendingClose());
    }
    sdl.DestroyMainWindow();
}

// A program started with nohup, or in the background by a shell, finds the signal set aside; it stays so, and such
// a signal asks nothing.
TEST(CloseSignalsTest, ASignalSetAsideStaysSetAside)
{
    const int signals[] = {SIGHUP, SIGINT, SIGTERM};
    struct sigaction before[std::size(signals)] = {};
    for (std::size_t i = 0; i < std::size(signals); ++i)
        sigaction(signals[i], nullptr, &before[i]);
    for (const int signal : signals)
    {
        SCOPED_TRACE(signal);
        std::signal(signal, SIG_IGN);
        platform::TakeCloseSignal();
        platform::CatchCloseSignals();
        struct sigaction after = {};
        sigaction(signal, nullptr, &after);
        EXPECT_EQ(after.sa_handler, SIG_IGN);
        std::raise(signal);
        EXPECT_FALSE(platform::TakeCloseSignal());
    }
    for (std::size_t i = 0; i < std::size(signals); ++i)
        sigaction(signals[i], &before[i], nullptr);
}

} // namespace
