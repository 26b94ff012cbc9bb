#include "framework/services/CScriptCallWatch.h"

#include "framework/services/ScriptBinding.h"
#include "tests/support/FakePlatform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A close request that waits while a script runs on and on ends that script; without one, and once the request
// has been taken, scripts run as long as they like.

namespace
{

using Bellwright::CScriptManager;

const char* const kClosing = "the game is closing";

class CScriptCallWatchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        platform::SetPlatform(&m_platform);
        CScriptManager::SetConsoleOutput([this](const std::string& line) { m_console.push_back(line); });
        m_scripts = CScriptManager::Instance();
    }

    void TearDown() override
    {
        CScriptManager::SetConsoleOutput(nullptr);
        platform::SetPlatform(nullptr);
    }

    bool ConsoleShows(const std::string& part) const
    {
        for (const std::string& line : m_console)
        {
            if (line.find(part) != std::string::npos)
                return true;
        }
        return false;
    }

    //! As tostring gives it.
    std::string Global(const char* name)
    {
        lua_State* L = m_scripts->GetState();
        lua_getglobal(L, "tostring");
        lua_getglobal(L, name);
        lua_call(L, 1, 1);
        const std::string value = lua_tostring(L, -1);
        lua_pop(L, 1);
        return value;
    }

    testing_support::FakePlatform m_platform;
    std::vector<std::string> m_console;
    CScriptManager* m_scripts = nullptr;
};

TEST_F(CScriptCallWatchTest, AWaitingCloseEndsAScriptThatNeverReturnsHoweverItLoops)
{
    const char* const loops[] = {
        "while true do end",
        // The error is caught, and the script goes on looping: it is raised again at once.
        "while true do pcall(function() while true do end end) end",
        "while true do xpcall(function() while true do end end, debug.traceback) end",
        "coroutine.wrap(function() while true do end end)()",
        "debug.sethook() while true do end",
        "debug.sethook(coroutine.running()) while true do end",
        // Each coroutine starts counting its instructions anew.
        "while true do coroutine.resume(coroutine.create(function() while true do end end)) end",
        "while true do pcall(coroutine.wrap(function() while true do end end)) end",
        "while true do coroutine.resume(coroutine.create(function()\n"
        "    while true do coroutine.resume(coroutine.create(function() while true do end end)) end\n"
        "end)) end",
        "while true do coroutine.resume(coroutine.create(function() for i = 1, 100000 do end end)) end",
    };
    for (const char* loop : loops)
    {
        SCOPED_TRACE(loop);
        m_console.clear();
        m_platform.PushClose();
        m_scripts->RunString(std::string("ended = false\n") + loop + "\nended = true\n");
        EXPECT_TRUE(ConsoleShows(kClosing));
        EXPECT_EQ(Global("ended"), "false");
        // The request stays for the run loop to take.
        EXPECT_EQ(m_platform.PendingMessages(), 1u);
        platform::Message close;
        ASSERT_TRUE(m_platform.PollMessage(close));
    }

    // A global function the program calls, and one whose result it wants.
    m_scripts->RunString("function Stuck() while true do pcall(function() while true do end end) end end");
    m_platform.PushClose();
    m_console.clear();
    m_scripts->CallFunction("Stuck");
    EXPECT_TRUE(ConsoleShows(kClosing));
    m_console.clear();
    EXPECT_EQ(m_scripts->CallFunction<int>("Stuck"), 0);
    EXPECT_TRUE(ConsoleShows(kClosing));
}

// A coroutine made while no call was watched has no hook; it gets it when resumed.
TEST_F(CScriptCallWatchTest, ACoroutineMadeOutsideAWatchedCallIsWatchedWhenResumed)
{
    lua_State* L = m_scripts->GetState();
    ASSERT_EQ(luaL_dostring(L, "stuck = coroutine.create(function() while true do end end)\n"
                               "wrapped = coroutine.wrap(function() while true do end end)"),
              0);
    for (const char* resume : {"coroutine.resume(stuck)", "wrapped()"})
    {
        SCOPED_TRACE(resume);
        m_console.clear();
        m_platform.PushClose();
        m_scripts->RunString(resume);
        EXPECT_TRUE(ConsoleShows(kClosing));
        platform::Message close;
        ASSERT_TRUE(m_platform.PollMessage(close));
    }
}

// The replaced functions answer as the library's own: results, yields, errors and their messages.
TEST_F(CScriptCallWatchTest, TheCoroutineLibraryAndTheDebugHooksAnswerAsBeforeButKeepTheWatch)
{
    m_scripts->RunString(
        "-- coroutines\n"
        "local ok, sum, x = coroutine.resume(coroutine.create(function(a, b) return a + b, 'x' end), 1, 2)\n"
        "summed = tostring(ok) .. ' ' .. sum .. ' ' .. x\n"
        "local doubler = coroutine.wrap(function(a) local b = coroutine.yield(a + 1) return b * 2 end)\n"
        "yielded = doubler(1) .. ' ' .. doubler(5)\n"
        "local _, dead = pcall(function() return doubler() end)\n"
        "local _, failed = pcall(function() return coroutine.wrap(function() error('boom') end)() end)\n"
        "local _, notThread = pcall(function() return coroutine.resume(1) end)\n"
        "local _, notLua = pcall(function() return coroutine.wrap(print) end)\n"
        "errors = table.concat({dead, failed, notThread, notLua}, '|')\n"
        "hooked, refused = pcall(debug.sethook, function() end, 'l')\n");
    const std::string chunk = "[string \"-- coroutines...\"]:";
    EXPECT_EQ(Global("summed"), "true 3 x");
    EXPECT_EQ(Global("yielded"), "2 10");
    EXPECT_EQ(Global("errors"), chunk + "6: cannot resume dead coroutine|" + chunk + "7: " + chunk + "7: boom|" +
                                    chunk + "8: bad argument #1 to 'resume' (coroutine expected)|" + chunk +
                                    "9: bad argument #1 to 'wrap' (Lua function expected)");
    EXPECT_EQ(Global("hooked"), "false");
    EXPECT_EQ(Global("refused"), "a script cannot set a debug hook: the game's own hook watches every script");
    EXPECT_TRUE(m_console.empty());

    m_platform.PushClose();
    m_scripts->RunString("pcall(debug.sethook, function() end, 'l') while true do end");
    EXPECT_TRUE(ConsoleShows(kClosing));
}

TEST_F(CScriptCallWatchTest, WithoutAWaitingCloseScriptsRunOnAndShortOnesNeverAsk)
{
    m_scripts->RunString("function Count(n) local count = 0 for i = 1, n do count = count + 1 end return count end");
    EXPECT_EQ(m_scripts->CallFunction<int>("Count", 1000), 1000);
    EXPECT_EQ(m_platform.closeLooks, 0);

    EXPECT_EQ(m_scripts->CallFunction<int>("Count", 5000000), 5000000);
    EXPECT_GE(m_platform.closeLooks, 2);
    EXPECT_TRUE(m_console.empty());
}

TEST_F(CScriptCallWatchTest, OnceTheCloseIsTakenTheCallsOfTheOrderlyExitRunUndisturbed)
{
    m_scripts->RunString("function Count(n) local count = 0 for i = 1, n do count = count + 1 end return count end\n"
                         "function Stuck() while true do pcall(function() while true do end end) end end");
    m_platform.PushClose();
    m_scripts->CallFunction("Stuck");
    ASSERT_TRUE(ConsoleShows(kClosing));
    platform::Message close;
    ASSERT_TRUE(m_platform.PollMessage(close));
    m_console.clear();

    EXPECT_EQ(m_scripts->CallFunction<int>("Count", 5000000), 5000000);
    EXPECT_TRUE(m_console.empty());
}

} // namespace
