#include "framework/services/CScriptCallWatch.h"

#include "framework/services/CScriptHookTable.h"

#include "platform/CloseRequestListener.h"
#include "platform/Platform.h"

#include <lua.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>

namespace Bellwright
{

namespace
{

using Clock = std::chrono::steady_clock;

const char* const kClosing = "the game is closing";

int s_depth = 0;           //!< watched calls in progress, nested ones included
bool s_closing = false;    //!< a Close was seen during the outermost call in progress
int s_counted = 0;         //!< instructions counted for the game's look since the last one
unsigned s_clockTicks = 0; //!< resumes and calls of a script's hook during watched calls
Clock::time_point s_lastLook;
//! The coroutine that runs the scripts of a watched call; null outside watched calls. Read by the close signal's
//! handler.
std::atomic<lua_State*> s_running{nullptr};
//! A close signal came since the last look.
std::atomic<bool> s_closeNoticed{false};
static_assert(std::atomic<lua_State*>::is_always_lock_free && std::atomic<bool>::is_always_lock_free,
              "read and written in a signal handler");

void Watch(lua_State* L, lua_Debug* event);

// The close signal's handler calls this, as the stand-alone interpreter stops a script on Ctrl-C: the running
// coroutine's hook fires at its next instruction, whatever it waits for now, and looks for the Close there.
void StopAtNextInstruction()
{
    s_closeNoticed.store(true);
    if (lua_State* running = s_running.load())
        lua_sethook(running, &Watch, lua_gethookmask(running) | LUA_MASKCOUNT, 1);
}

// lua_sethook; a close signal whose handler ran while the hook was being set may have lost its count of 1, so it is
// set again.
void SetLuaHook(lua_State* thread, lua_Hook hook, int mask, int count)
{
    lua_sethook(thread, hook, mask, count);
    if (s_closeNoticed.load(std::memory_order_relaxed) && thread == s_running.load(std::memory_order_relaxed))
        lua_sethook(thread, &Watch, mask | LUA_MASKCOUNT, 1);
}

bool CountsForTheScript(const SScriptHook* script)
{
    return script && (script->mask & LUA_MASKCOUNT);
}

bool IsArmedFor(lua_State* thread, const SScriptHook& script)
{
    return lua_gethook(thread) == &Watch && lua_gethookmask(thread) == script.mask &&
           lua_gethookcount(thread) == script.armed;
}

// lua_sethook restarts the count, and Lua has no way to read how far it went, so a coroutine whose script counts
// keeps the game's hook in watched calls and out, armed up to the script's next count event or the game's next
// look, whichever comes first, and armed anew only at a count event, where the instructions run are known.
// Lua counts the instructions of the script's hook function, which runs with hooks off, and drops a count event
// that falls due meanwhile; when that function is also called between count events (for lines, calls or returns),
// only the script's own count gives the plain interpreter's events, so the game looks at the script's count events
// and, while the hook function is called, on the clock.
void ArmCounting(lua_State* thread, SScriptHook& script)
{
    const bool calledBetweenCounts = (script.mask & ~LUA_MASKCOUNT) != 0;
    const int gameLeft = std::max(1, CScriptCallWatch::kInstructionsPerLook - s_counted);
    script.armed = calledBetweenCounts ? script.remaining : std::min(script.remaining, gameLeft);
    SetLuaHook(thread, &Watch, script.mask, script.armed);
}

// During a watched call: the script's events and the game's count; once a Close waits, every instruction.
// Outside: the script's hook alone, counting also for the game when the script counts.
void SetHook(lua_State* thread, SScriptHook* script)
{
    if (CountsForTheScript(script) && !s_closing)
    {
        if (!IsArmedFor(thread, *script))
            ArmCounting(thread, *script);
        return;
    }
    int mask = script ? script->mask : 0;
    int count = 0;
    if (s_depth > 0)
    {
        mask |= LUA_MASKCOUNT;
        count = s_closing ? 1 : CScriptCallWatch::kInstructionsPerLook;
    }
    const lua_Hook hook = mask != 0 ? &Watch : nullptr;
    if (lua_gethook(thread) != hook || lua_gethookmask(thread) != mask || lua_gethookcount(thread) != count)
        SetLuaHook(thread, hook, mask, count);
}

void ArmHook(lua_State* thread)
{
    SetHook(thread, CScriptHookTable::Find(thread));
}

// Looks when asked to or when a close signal came since the last look.
bool CloseWaits(bool look)
{
    const bool noticed = s_closeNoticed.load(std::memory_order_relaxed) && s_closeNoticed.exchange(false);
    if (!s_closing && (look || noticed))
    {
        s_lastLook = Clock::now();
        s_closing = platform::GetPlatform().HasPendingClose();
    }
    return s_closing;
}

// From here on every instruction of L raises the error as well.
void RaiseClosing(lua_State* L, SScriptHook* script)
{
    SetHook(L, script);
    luaL_error(L, kClosing);
}

// Every kCallsPerClockRead resumes or calls of a script's hook, true when the last look is kLookIntervalMs old.
bool LookIsDueByClock()
{
    return (++s_clockTicks & (CScriptCallWatch::kCallsPerClockRead - 1)) == 0 &&
           Clock::now() - s_lastLook >= std::chrono::milliseconds(CScriptCallWatch::kLookIntervalMs);
}

// Counts for the game's look, in watched calls and out. True when the look is due: about every
// kInstructionsPerLook instructions, and early when the script's count has just run out (due) and the look would
// come before its next count event. The script's count (up to kInstructionsPerLook) is then armed alone while its
// hook function runs, as the plain interpreter arms it (see ArmCounting).
bool CountForTheLook(int counted, const SScriptHook* due)
{
    s_counted += counted;
    const int left = CScriptCallWatch::kInstructionsPerLook - s_counted;
    if (left > 0 && !(due && left < due->count))
        return false;
    s_counted = 0;
    return true;
}

// True when a Close waits during a watched call. Looks when the count says so; and since Lua drops a count that
// falls due while a script's hook function runs, also on the clock while the script's hook is called.
bool CloseWaitsAt(bool lookDue, bool scriptsEvent)
{
    if (s_depth == 0)
        return false;
    return CloseWaits(lookDue || (scriptsEvent && LookIsDueByClock()));
}

// The one hook of every coroutine. A coroutine may still hold a hook set for another time (the game's, from a
// watched call that has ended, or its maker's, which a new coroutine takes over), so every call leaves it the hook
// it should have now. The game's part comes first, so a script's hook that raises an error cannot keep a Close
// waiting.
void Watch(lua_State* L, lua_Debug* event)
{
    SScriptHook* script = CScriptHookTable::Find(L);
    const bool counting = event->event == LUA_HOOKCOUNT;
    const int counted = counting ? lua_gethookcount(L) : 0;
    const bool scriptsEvent = script && (!counting || script->CountDown(counted));
    const bool lookDue = counting && CountForTheLook(counted, scriptsEvent ? script : nullptr);
    if (CloseWaitsAt(lookDue, scriptsEvent))
        RaiseClosing(L, script);
    SetHook(L, script);
    if (scriptsEvent)
        CScriptHookTable::Call(L, *event, *script);
}

// Every hook of the state is Watch (the debug library's sethook is ours), and while no script hook is set Watch
// counts only for the game.
bool WatchedForTheGame(lua_State* thread)
{
    return (lua_gethookmask(thread) & LUA_MASKCOUNT) != 0;
}

// The library's names of the states a coroutine cannot be resumed in; null for one that can.
const char* NotResumable(lua_State* L, lua_State* coroutine)
{
    if (coroutine == L)
        return "running";
    switch (lua_status(coroutine))
    {
    case LUA_YIELD:
        return nullptr;
    case 0:
    {
        lua_Debug frame;
        if (lua_getstack(coroutine, 0, &frame) > 0)
            return "normal";
        return lua_gettop(coroutine) == 0 ? "dead" : nullptr;
    }
    default:
        return "dead";
    }
}

// As the library resumes: moves count arguments from L's top to the coroutine, runs it until it yields, returns
// or fails, and moves its results (returning their number) or its error value (returning -1) to L. The resume
// counts as one nested C call, as the library's does.
int ResumeAsTheLibrary(lua_State* L, lua_State* coroutine, int count)
{
    const char* notResumable = NotResumable(L, coroutine);
    if (!lua_checkstack(coroutine, count))
        luaL_error(L, "too many arguments to resume");
    if (notResumable)
    {
        lua_pushfstring(L, "cannot resume %s coroutine", notResumable);
        return -1;
    }
    lua_xmove(L, coroutine, count);
    lua_setlevel(L, coroutine);
    const bool watched = s_running.load(std::memory_order_relaxed) != nullptr;
    if (watched)
        s_running.store(coroutine, std::memory_order_relaxed);
    const int status = lua_resume(coroutine, count);
    if (watched)
        s_running.store(L, std::memory_order_relaxed);
    if (status != 0 && status != LUA_YIELD)
    {
        lua_xmove(coroutine, L, 1);
        return -1;
    }
    const int results = lua_gettop(coroutine);
    if (!lua_checkstack(L, results + 1))
        luaL_error(L, "too many results to resume");
    lua_xmove(coroutine, L, results);
    return results;
}

// ResumeAsTheLibrary, with the game's hook carried to the coroutine during watched calls, and taken from it
// (leaving the script's own) outside them.
int ResumeWatched(lua_State* L, lua_State* coroutine, int count)
{
    if (CScriptHookTable::AnySet() || WatchedForTheGame(coroutine) != (s_depth > 0))
        ArmHook(coroutine);
    if (s_depth == 0)
        return ResumeAsTheLibrary(L, coroutine, count);
    if (s_closing)
        RaiseClosing(L, CScriptHookTable::Find(L));
    const int results = ResumeAsTheLibrary(L, coroutine, count);
    if (CloseWaits(LookIsDueByClock()))
        RaiseClosing(L, CScriptHookTable::Find(L));
    return results;
}

int Resume(lua_State* L)
{
    lua_State* coroutine = lua_tothread(L, 1);
    luaL_argcheck(L, coroutine, 1, "coroutine expected");
    const int results = ResumeWatched(L, coroutine, lua_gettop(L) - 1);
    lua_pushboolean(L, results >= 0);
    if (results < 0)
    {
        lua_insert(L, -2);
        return 2;
    }
    lua_insert(L, -(results + 1));
    return results + 1;
}

// The function coroutine.wrap makes; upvalue 1 is its coroutine. As the library's own, it raises the coroutine's
// error in the caller, a text after the caller's position.
int ResumeWrapped(lua_State* L)
{
    const int results = ResumeWatched(L, lua_tothread(L, lua_upvalueindex(1)), lua_gettop(L));
    if (results >= 0)
        return results;
    if (lua_isstring(L, -1))
    {
        luaL_where(L, 1);
        lua_insert(L, -2);
        lua_concat(L, 2);
    }
    return lua_error(L);
}

int Wrap(lua_State* L)
{
    lua_State* coroutine = lua_newthread(L);
    luaL_argcheck(L, lua_isfunction(L, 1) && !lua_iscfunction(L, 1), 1, "Lua function expected");
    lua_pushvalue(L, 1);
    lua_xmove(L, coroutine, 1);
    lua_pushcclosure(L, &ResumeWrapped, 1);
    return 1;
}

int SetScriptHook(lua_State* L)
{
    ArmHook(CScriptHookTable::SetFromArguments(L));
    return 0;
}

void Replace(lua_State* L, const char* library, const char* name, lua_CFunction function)
{
    lua_getglobal(L, library);
    lua_pushcfunction(L, function);
    lua_setfield(L, -2, name);
    lua_pop(L, 1);
}

} // namespace

void CScriptCallWatch::WatchEveryCoroutine(lua_State* L)
{
    platform::CloseRequestListener::Set(&StopAtNextInstruction);
    CScriptHookTable::Open(L);
    Replace(L, "coroutine", "resume", &Resume);
    Replace(L, "coroutine", "wrap", &Wrap);
    Replace(L, "debug", "sethook", &SetScriptHook);
    Replace(L, "debug", "gethook", &CScriptHookTable::GetHook);
}

// L's state has been opened with WatchEveryCoroutine: the script hooks are looked up in its table.
CScriptCallWatch::CScriptCallWatch(lua_State* L) : m_state(L), m_outerRunning(s_running.load())
{
    s_running.store(L);
    if (s_depth++ > 0)
        return;
    s_counted = 0;
    // A close signal that came between two calls is looked for now.
    CloseWaits(false);
    ArmHook(L);
}

CScriptCallWatch::~CScriptCallWatch()
{
    s_running.store(m_outerRunning);
    if (--s_depth > 0)
        return;
    s_closing = false;
    ArmHook(m_state);
}

} // namespace Bellwright
