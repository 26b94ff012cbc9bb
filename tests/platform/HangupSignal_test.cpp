#include "platform/sdl/SdlPlatform.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>

// A closed terminal or a logout sends SIGHUP: the game must close as it does on SIGTERM (saving first), not die
// on the spot. Both signals arrive as the window's close request.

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

TEST(HangupSignalTest, HangupAndTerminationBothAskTheWindowToCloseAndTheProcessLivesOn)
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

} // namespace
