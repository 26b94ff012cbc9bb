#include "framework/services/CScriptCallWatch.h"

#include "framework/services/ScriptBinding.h"
#include "platform/sdl/CloseSignals.h"
#include "tests/support/FakePlatform.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// A close request that waits while a script runs on and on ends that script; without one, and once the request
// has been taken, scripts run as long as they like. The coroutine and debug libraries answer as the plain
// interpreter's. Every loop under test ends on its own after some hundred million instructions at most, so a
// watch that fails shows as a failure, not as a test that never ends.

namespace
{

using Bellwright::CScriptCallWatch;
using Bellwright::CScriptManager;

const char* const kClosing = "the game is closing";

using StatePointer = std::unique_ptr<lua_State, decltype(&lua_close)>;

StatePointer PlainState()
{
    StatePointer L(luaL_newstate(), &lua_close);
    luaL_openlibs(L.get());
    return L;
}

// A string or number as it is, a boolean as true or false, anything else by its type.
std::string Describe(lua_State* L, int index)
{
    switch (lua_type(L, index))
    {
    case LUA_TSTRING:
    case LUA_TNUMBER:
        return lua_tostring(L, index);
    case LUA_TBOOLEAN:
        return lua_toboolean(L, index) ? "true" : "false";
    default:
        return luaL_typename(L, index);
    }
}

// Runs code in L as the chunk "case", inside a watched call when watched, and describes what it returns (or its
// error), one value after another.
std::string Answers(lua_State* L, const std::string& code, bool watched)
{
    const int top = lua_gettop(L);
    std::optional<CScriptCallWatch> watch;
    if (watched)
        watch.emplace(L);
    std::string answers;
    if (luaL_loadbuffer(L, code.data(), code.size(), "=case") != 0 || lua_pcall(L, 0, LUA_MULTRET, 0) != 0)
        answers = "error ";
    for (int index = top + 1; index <= lua_gettop(L); ++index)
        answers += Describe(L, index) + "|";
    lua_settop(L, top);
    return answers;
}

// Runs setUp in L, then calls the global function Work the given number of times, each a call of the program into
// the scripts (watched in the game's state), and returns the global hookCalls.
int HookCallsAfter(lua_State* L, const std::string& setUp, int calls, bool game)
{
    if (game)
        CScriptManager::Instance()->RunString(setUp);
    else if (luaL_dostring(L, setUp.c_str()) != 0)
        return -1;
    for (int call = 0; call < calls; ++call)
    {
        if (game)
        {
            CScriptManager::Instance()->CallFunction("Work");
            continue;
        }
        lua_getglobal(L, "Work");
        if (lua_pcall(L, 0, 0, 0) != 0)
            return -1;
    }
    lua_getglobal(L, "hookCalls");
    const int hookCalls = static_cast<int>(lua_tointeger(L, -1));
    lua_pop(L, 1);
    return hookCalls;
}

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
        // Hooks the scripts set go, so later tests run as they would alone.
        lua_State* L = m_scripts->GetState();
        luaL_dostring(L, "debug.sethook()");
        lua_gc(L, LUA_GCCOLLECT, 0);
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

    //! Runs loop (which sets ended = true if it is not ended) with a Close waiting; the hooks the loop set go.
    void ExpectEndedByAWaitingClose(const std::string& loop)
    {
        ExpectEndedByClose(loop);
        m_scripts->RunString("debug.sethook()");
    }

    //! Runs loop (which sets ended = true if it is not ended) with a Close waiting.
    void ExpectEndedByClose(const std::string& loop)
    {
        SCOPED_TRACE(loop);
        m_console.clear();
        m_platform.PushClose();
        m_scripts->RunString("ended = false\n" + loop + "\nended = true\n");
        EXPECT_TRUE(ConsoleShows(kClosing));
        EXPECT_EQ(Global("ended"), "false");
        // The request stays for the run loop to take.
        EXPECT_EQ(m_platform.PendingMessages(), 1u);
        platform::Message close;
        ASSERT_TRUE(m_platform.PollMessage(close));
    }

    //! Runs code with a Close waiting, which a close signal that code sends (from a program it runs) tells of.
    void ExpectEndedBySignalledClose(const std::string& code)
    {
        platform::CatchCloseSignals();
        ExpectEndedByClose(code);
        EXPECT_TRUE(platform::TakeCloseSignal());
        platform::UncatchCloseSignals();
    }

    //! The same in the game's state, inside a watched call and outside, as in a plain state.
    void ExpectAnswersAsThePlainInterpreters(const char* code)
    {
        SCOPED_TRACE(code);
        const std::string plain = Answers(PlainState().get(), code, false);
        EXPECT_EQ(Answers(m_scripts->GetState(), code, true), plain);
        EXPECT_EQ(Answers(m_scripts->GetState(), code, false), plain);
        EXPECT_TRUE(m_console.empty());
    }

    testing_support::FakePlatform m_platform;
    std::vector<std::string> m_console;
    CScriptManager* m_scripts = nullptr;
};

TEST_F(CScriptCallWatchTest, AWaitingCloseEndsAScriptThatNeverReturnsHoweverItLoops)
{
    const char* const loops[] = {
        "for i = 1, 1e8 do end",
        // The error is caught, and the script goes on looping: it is raised again at once.
        "for i = 1, 1000 do pcall(function() for j = 1, 1e5 do end end) end",
        "for i = 1, 1000 do xpcall(function() for j = 1, 1e5 do end end, debug.traceback) end",
        "coroutine.wrap(function() for i = 1, 1e8 do end end)()",
        "debug.sethook() for i = 1, 1e8 do end",
        "debug.sethook(coroutine.running()) for i = 1, 1e8 do end",
        // Each coroutine starts counting its instructions anew.
        "for i = 1, 100 do coroutine.resume(coroutine.create(function() for j = 1, 1e6 do end end)) end",
        "for i = 1, 100 do pcall(coroutine.wrap(function() for j = 1, 1e6 do end end)) end",
        "for i = 1, 10 do coroutine.resume(coroutine.create(function()\n"
        "    for j = 1, 10 do coroutine.resume(coroutine.create(function() for k = 1, 1e6 do end end)) end\n"
        "end)) end",
        "for i = 1, 1000 do coroutine.resume(coroutine.create(function() for j = 1, 1e5 do end end)) end",
    };
    for (const char* loop : loops)
        ExpectEndedByAWaitingClose(loop);

    // A global function the program calls, and one whose result it wants.
    m_scripts->RunString("function Stuck() for i = 1, 1000 do pcall(function() for j = 1, 1e5 do end end) end end");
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
    ASSERT_EQ(luaL_dostring(L, "stuck = coroutine.create(function() for i = 1, 1e8 do end end)\n"
                               "wrapped = coroutine.wrap(function() for i = 1, 1e8 do end end)"),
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

// Coroutines nest as deep as in the plain interpreter, and resume, wrap and their errors answer as its own.
TEST_F(CScriptCallWatchTest, TheCoroutineLibraryAnswersAsThePlainInterpretersOwn)
{
    const char* const cases[] = {
        // How deep coroutines nest, and what the deepest resume says.
        "local deepest, message = 0\n"
        "local function nest(depth)\n"
        "    deepest = depth\n"
        "    local ok, failure = coroutine.resume(coroutine.create(nest), depth + 1)\n"
        "    message = message or failure\n"
        "end\n"
        "nest(0)\n"
        "return deepest, message",
        "local deepest = 0\n"
        "local function nest(depth) deepest = depth coroutine.wrap(nest)(depth + 1) end\n"
        "local ok = pcall(nest, 0)\n"
        "return deepest, ok",
        // Values both ways, and yields.
        "local co = coroutine.create(function(a, b) local c, d = coroutine.yield(a + b, 'x') return c * d, nil end)\n"
        "local first = {coroutine.resume(co, 1, 2)}\n"
        "return first[1], first[2], first[3], coroutine.resume(co, 3, 4)",
        "local numbers = coroutine.wrap(function() for i = 1, 3 do coroutine.yield(i, -i) end end)\n"
        "local a, b = numbers() local c = numbers() local d = numbers()\n"
        "return a, b, c, d, select('#', numbers()), pcall(numbers)",
        // Coroutines that cannot be resumed.
        "local co = coroutine.create(function() end) coroutine.resume(co) return coroutine.resume(co)",
        "local co = coroutine.create(function() error('x') end) coroutine.resume(co)\n"
        "return coroutine.status(co), coroutine.resume(co)",
        "local done = coroutine.wrap(function() end) done() done()",
        "local co co = coroutine.create(function() return coroutine.resume(co) end) return coroutine.resume(co)",
        "local again again = coroutine.wrap(function() return again() end) return pcall(again)",
        "local a, b\n"
        "a = coroutine.create(function() return coroutine.resume(b) end)\n"
        "b = coroutine.create(function() return coroutine.resume(a) end)\n"
        "return coroutine.resume(a)",
        // Wrong arguments.
        "return pcall(coroutine.resume, 1)",
        "coroutine.resume()",
        "return pcall(coroutine.wrap, print)",
        "coroutine.wrap({})",
        // Errors of every kind of value, through resume and through wrap.
        "return coroutine.resume(coroutine.create(function() error('boom') end))",
        "return coroutine.resume(coroutine.create(function() error('boom', 0) end))",
        "return coroutine.resume(coroutine.create(function() error({}) end))",
        "return coroutine.resume(coroutine.create(function() error() end))",
        "return coroutine.resume(coroutine.create(function() local t = nil return t.x end))",
        "coroutine.wrap(function() error('boom') end)()",
        "return pcall(coroutine.wrap(function() error('boom') end))",
        "return pcall(coroutine.wrap(function() error(42) end))",
        "return pcall(coroutine.wrap(function() error({}) end))",
        "return pcall(coroutine.wrap(function() error() end))",
        // Yields the library refuses.
        "return coroutine.resume(coroutine.create(function() return pcall(coroutine.yield, 1) end))",
        "return pcall(coroutine.yield, 1)",
        "return coroutine.resume(coroutine.create(function() table.sort({1, 2}, coroutine.yield) end))",
        // More results than the resuming coroutine's stack takes.
        "local many = {} for i = 1, 7998 do many[i] = i end\n"
        "return pcall(coroutine.resume, coroutine.create(function(...) return 1, ... end), unpack(many))",
    };
    for (const char* code : cases)
        ExpectAnswersAsThePlainInterpreters(code);
}

// A script's own hook is set, called with the library's event names and lines, and returned by debug.gethook, in
// each coroutine as the library keeps it.
TEST_F(CScriptCallWatchTest, AScriptsOwnHookIsCalledAndReturnedAsThePlainInterpretersOwn)
{
    const char* const cases[] = {
        "local events = {}\n"
        "local function f(a) return a end\n"
        "local function g(a) return f(a) end\n"
        "debug.sethook(function(event, line) events[#events + 1] = event .. ':' .. tostring(line) end, 'crl')\n"
        "g(1)\n"
        "debug.sethook()\n"
        "return table.concat(events, ' ')",
        "local counted = 0\n"
        "debug.sethook(function(event, line) counted = counted + 1 end, '', 7)\n"
        "for i = 1, 1000 do end\n"
        "debug.sethook()\n"
        "return counted",
        "local hook = function() end\n"
        "debug.sethook(hook, 'lrc') local a, b, c = debug.gethook()\n"
        "debug.sethook(hook, 'l', 5) local d, e, f = debug.gethook()\n"
        "debug.sethook(hook, '', -3) local g, h, i = debug.gethook()\n"
        "debug.sethook() local j, k, l = debug.gethook()\n"
        "return a == hook, b, c, d == hook, e, f, g == hook, h, i, j, k, l",
        "local events = {}\n"
        "local co = coroutine.create(function(a) local b = a + 1\n"
        "    coroutine.yield(b)\n"
        "    return b * 2 end)\n"
        "debug.sethook(co, function(event, line) events[#events + 1] = event .. ':' .. tostring(line) end, 'lr')\n"
        "local hook, mask, count = debug.gethook(co)\n"
        "coroutine.resume(co, 1) coroutine.resume(co)\n"
        "return table.concat(events, ' '), type(hook), mask, count, debug.gethook()",
        "local counted = 0\n"
        "local counting = coroutine.wrap(function()\n"
        "    debug.sethook(function() counted = counted + 1 end, '', 10)\n"
        "    for i = 1, 1000 do end\n"
        "    coroutine.yield(debug.gethook())\n"
        "    for i = 1, 1000 do end\n"
        "end)\n"
        "local _, mask, count = counting() counting()\n"
        "return counted, mask, count, debug.gethook()",
        "return pcall(debug.sethook, function() end)",
        "return pcall(debug.sethook, 1, 'l')",
        "return pcall(debug.sethook, coroutine.create(function() end), function() end, {})",
    };
    for (const char* code : cases)
        ExpectAnswersAsThePlainInterpreters(code);
}

// The script's hook and the game's watch share the one hook a coroutine has: a Close ends the loop whatever hook
// the script set, and turning hooks off leaves the watch.
TEST_F(CScriptCallWatchTest, AWaitingCloseEndsALoopWhateverHookTheScriptSet)
{
    const char* const loops[] = {
        "debug.sethook(function() end, 'l') for i = 1, 1e7 do end",
        "debug.sethook(function() end, 'crl') for i = 1, 1e6 do pcall(function() end) end",
        "debug.sethook(function() end, '', 1) for i = 1, 1e7 do end",
        "debug.sethook(function() end, '', 1e9) for i = 1, 1e8 do end",
        // A count that Lua drops whenever it falls due inside the script's hook function.
        "debug.sethook(function() end, 'l', 2) for i = 1, 1e7 do end",
        "debug.sethook(function() error('hook') end, '', 1000)\n"
        "for i = 1, 1e5 do pcall(function() for j = 1, 1e4 do end end) end",
        "debug.sethook(function() debug.sethook() end, 'l') for i = 1, 1e8 do end",
        "local co = coroutine.create(function() for i = 1, 1e7 do end end)\n"
        "debug.sethook(co, function() end, 'l') coroutine.resume(co)",
        "coroutine.wrap(function() debug.sethook(function() end, 'l') for i = 1, 1e7 do end end)()",
    };
    for (const char* loop : loops)
        ExpectEndedByAWaitingClose(loop);
}

// However the script counts, the game looks about every kInstructionsPerLook instructions (and, while the script's
// hook is called, at most every kLookIntervalMs).
TEST_F(CScriptCallWatchTest, TheGameLooksAboutEveryMillionInstructionsHoweverTheScriptCounts)
{
    const char* const hooks[] = {"", "debug.sethook(function() end, '', 1)", "debug.sethook(function() end, '', 1000)",
                                 "debug.sethook(function() end, '', 1e9)"};
    for (const char* hook : hooks)
    {
        SCOPED_TRACE(hook);
        m_platform.closeLooks = 0;
        const auto start = std::chrono::steady_clock::now();
        m_scripts->RunString(std::string(hook) + " for i = 1, 5e6 do end");
        const auto elapsed = std::chrono::steady_clock::now() - start;
        m_scripts->RunString("debug.sethook()");
        EXPECT_GE(m_platform.closeLooks, 2);
        const auto byClock = elapsed / std::chrono::milliseconds(CScriptCallWatch::kLookIntervalMs);
        EXPECT_LE(m_platform.closeLooks, 6 + byClock);
        EXPECT_TRUE(m_console.empty());
    }
}

// Outside watched calls each coroutine has exactly the hook its script set, or none.
TEST_F(CScriptCallWatchTest, OutsideWatchedCallsACoroutineHasTheScriptsHookOrNone)
{
    lua_State* L = m_scripts->GetState();
    m_scripts->RunString("debug.sethook(function() end, 'l', 5000)\n"
                         "co = coroutine.create(function() coroutine.yield() end)\n"
                         "debug.sethook(co, function() end, 'c')\n"
                         "bare = coroutine.create(function() coroutine.yield() end)\n"
                         "coroutine.resume(co) coroutine.resume(bare)");
    EXPECT_NE(lua_gethook(L), nullptr);
    EXPECT_EQ(lua_gethookmask(L), LUA_MASKLINE | LUA_MASKCOUNT);
    EXPECT_EQ(lua_gethookcount(L), 5000);

    ASSERT_EQ(luaL_dostring(L, "coroutine.resume(co) coroutine.resume(bare)"), 0);
    lua_getglobal(L, "co");
    lua_getglobal(L, "bare");
    lua_State* co = lua_tothread(L, -2);
    lua_State* bare = lua_tothread(L, -1);
    EXPECT_EQ(lua_gethookmask(co), LUA_MASKCALL);
    EXPECT_EQ(lua_gethookcount(co), 0);
    EXPECT_EQ(lua_gethook(bare), nullptr);
    lua_pop(L, 2);

    m_scripts->RunString("debug.sethook() co = nil bare = nil");
    EXPECT_EQ(lua_gethook(L), nullptr);
    EXPECT_TRUE(m_console.empty());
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
                         "function Stuck() for i = 1, 1000 do pcall(function() for j = 1, 1e5 do end end) end end");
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

namespace
{

// A close signal reaches the script at its next instruction, in whichever coroutine runs, even when the signal
// comes while the script waits for a program it runs or reads: the instruction after the wait raises the error.
TEST_F(CScriptCallWatchTest, ACloseSignalEndsTheScriptAtItsNextInstructionAfterAWait)
{
    const char* const waits[] = {
        "os.execute('kill -TERM $PPID')",
        "coroutine.wrap(function() os.execute('kill -TERM $PPID') end)()",
        "coroutine.resume(coroutine.create(function() io.popen('kill -TERM $PPID; echo x'):read('*a') end))",
        "coroutine.wrap(function() coroutine.resume(coroutine.create(function()\n"
        "    os.execute('kill -TERM $PPID; sleep 0.2')\n"
        "end)) end)()",
    };
    for (const char* wait : waits)
        ExpectEndedBySignalledClose(wait);
}

// The signal sets the running coroutine's hook to fire at once. Once the call has returned, each script's count
// hook is as the script set it and goes on counting.
TEST_F(CScriptCallWatchTest, AfterACloseSignalEachScriptsCountHookIsAsItWasSet)
{
    m_scripts->RunString("hookCalls = 0\n"
                         "function Counted() hookCalls = hookCalls + 1 end\n"
                         "debug.sethook(Counted, '', 1500000)\n"
                         "co = coroutine.create(function() os.execute('kill -TERM $PPID') end)\n"
                         "debug.sethook(co, Counted, 'l', 1500000)");
    ExpectEndedBySignalledClose("coroutine.resume(co) ended = true");
    m_console.clear();

    lua_State* L = m_scripts->GetState();
    EXPECT_EQ(Answers(L, "local f, mask, count = debug.gethook() return f == Counted, mask, count", false),
              "true||1500000|");
    EXPECT_EQ(Answers(L, "local f, mask, count = debug.gethook(co) return f == Counted, mask, count", false),
              "true|l|1500000|");
    EXPECT_EQ(lua_gethookmask(L), LUA_MASKCOUNT);
    EXPECT_GT(lua_gethookcount(L), 1);
    m_scripts->RunString("for i = 1, 3100000 do end");
    EXPECT_GE(Global("hookCalls"), "2");
    EXPECT_TRUE(m_console.empty());
}

// A script's count hook counts as in the plain interpreter, however its work is spread over the program's calls
// into the scripts: the game's state calls the hook as often as a plain state running the same.
TEST_F(CScriptCallWatchTest, AScriptsCountHookCountsAcrossTheProgramsCallsAsThePlainInterpretersOwn)
{
    struct SCase
    {
        const char* hook;   //!< sets the hook, calling Counted
        const char* work;   //!< the body of Work
        int calls;
    };
    const SCase cases[] = {
        {"debug.sethook(Counted, '', 1500000)", "for i = 1, 700000 do end", 13},
        {"debug.sethook(Counted, '', 1000000)", "for i = 1, 700000 do end", 13},
        {"debug.sethook(Counted, '', 999999)", "for i = 1, 700000 do end", 13},
        {"debug.sethook(Counted, '', 2000001)", "for i = 1, 3000000 do end", 5},
        {"debug.sethook(Counted, '', 5000000)", "for i = 1, 3000000 do end", 4},
        {"debug.sethook(Counted, '', 300)", "for i = 1, 100 do end", 50},
        {"debug.sethook(Counted, '', 7)", "local x = 1", 100},
        {"debug.sethook(Counted, 'l', 1234567)", "for i = 1, 300000 do\nend", 13},
        {"debug.sethook(Counted, 'cr', 1500000)", "for i = 1, 70000 do math.abs(i) end", 13},
        // A hook function that runs long: count events that fall due inside it are dropped.
        {"debug.sethook(function() Counted() for i = 1, 5000 do end end, '', 1500000)", "for i = 1, 700000 do end",
         13},
        {"debug.sethook(function() Counted() for i = 1, 5000 do end end, '', 3000)", "for i = 1, 70000 do end", 13},
        // A coroutine's own hook, resumed once by each call.
        {"co = coroutine.create(function() while true do for i = 1, 700000 do end coroutine.yield() end end)\n"
         "debug.sethook(co, Counted, '', 1500000)",
         "coroutine.resume(co)", 13},
        {"co = coroutine.wrap(function()\n"
         "    debug.sethook(Counted, '', 1500000)\n"
         "    while true do for i = 1, 700000 do end coroutine.yield() end\n"
         "end)",
         "co()", 13},
    };
    for (const SCase& test : cases)
    {
        const std::string setUp = std::string("hookCalls = 0\nfunction Counted() hookCalls = hookCalls + 1 end\n") +
                                  test.hook + "\nfunction Work() " + test.work + " end";
        SCOPED_TRACE(setUp);
        const int plain = HookCallsAfter(PlainState().get(), setUp, test.calls, false);
        EXPECT_GT(plain, 0);
        EXPECT_EQ(HookCallsAfter(m_scripts->GetState(), setUp, test.calls, true), plain);
        m_scripts->RunString("debug.sethook() if type(co) == 'thread' then debug.sethook(co) end co = nil");
    }
    EXPECT_TRUE(m_console.empty());
}

} // namespace
