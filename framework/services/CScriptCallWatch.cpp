#include "framework/services/CScriptCallWatch.h"

#include "framework/services/CScriptHookTable.h"

#include "platform/Platform.h"

#include <lua.hpp>

#include <algorithm>
#include <chrono>

namespace Bellwright
{

namespace
{

using Clock = std::chrono::steady_clock;

const char* const kClosing = "the game is closing";

int s_depth = 0;           //!< watched calls in progress, nested ones included
bool s_closing = false;    //!< a Close was seen during the outermost call in progress
int s_counted = 0;         //!< instructions counted since the last look
unsigned s_clockTicks = 0; //!< resumes and calls of a script's hook during watched calls
Clock::time_point s_lastLook;

void Watch(lua_State* L, lua_Debug* event);

// During a watched call: the script's events and the game's count, counting in the script's steps when it counts
// fewer instructions than the game; once a Close waits, every instruction. Outside: the script's hook alone.
void SetHook(lua_State* thread, SScriptHook* script)
{
    int mask = script ? script->mask : 0;
    int count = script ? script->count : 0;
    if (mask & LUA_MASKCOUNT)
        count = script->remaining;
    if (s_depth > 0)
    {
        const int gameCount = s_closing ? 1 : CScriptCallWatch::kInstructionsPerLook;
        count = (mask & LUA_MASKCOUNT) ? std::min(count, gameCount) : gameCount;
        mask |= LUA_MASKCOUNT;
    }
    const lua_Hook hook = mask != 0 ? &Watch : nullptr;
    if (lua_gethook(thread) != hook || lua_gethookmask(thread) != mask || lua_gethookcount(thread) != count)
        lua_sethook(thread, hook, mask, count);
}

void ArmHook(lua_State* thread)
{
    SetHook(thread, CScriptHookTable::Find(thread));
}

bool CloseWaits(bool look)
{
    if (!s_closing && look)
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

// True when a Close waits during a watched call. Looks about every kInstructionsPerLook instructions; and since Lua
// drops a count that falls due while a script's hook function runs, also on the clock while the script's hook is
// called.
bool CloseWaitsAt(lua_State* L, bool counting, bool scriptsEvent)
{
    if (s_depth == 0)
        return false;
    bool look = false;
    if (counting)
    {
        s_counted += lua_gethookcount(L);
        look = s_counted >= CScriptCallWatch::kInstructionsPerLook;
        if (look)
            s_counted = 0;
    }
    return CloseWaits(look || (scriptsEvent && LookIsDueByClock()));
}

// The one hook of every coroutine. A coroutine may still hold a hook set for another time (the game's, from a
// watched call that has ended, or its maker's, which a new coroutine takes over), so every call leaves it the hook
// it should have now. The game's part comes first, so a script's hook that raises an error cannot keep a Close
// waiting.
void Watch(lua_State* L, lua_Debug* event)
{
    SScriptHook* script = CScriptHookTable::Find(L);
    const bool counting = event->event == LUA_HOOKCOUNT;
    const bool scriptsEvent = script && (!counting || script->CountDown(lua_gethookcount(L)));
    if (CloseWaitsAt(L, counting, scriptsEvent))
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
    const int status = lua_resume(coroutine, count);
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
    CScriptHookTable::Open(L);
    Replace(L, "coroutine", "resume", &Resume);
    Replace(L, "coroutine", "wrap", &Wrap);
    Replace(L, "debug", "sethook", &SetScriptHook);
    Replace(L, "debug", "gethook", &CScriptHookTable::GetHook);
}

// L's state has been opened with WatchEveryCoroutine: the script hooks are looked up in its table.
CScriptCallWatch::CScriptCallWatch(lua_State* L) : m_state(L)
{
    if (s_depth++ > 0)
        return;
    s_counted = 0;
    ArmHook(L);
}

CScriptCallWatch::~CScriptCallWatch()
{
    if (--s_depth > 0)
        return;
    s_closing = false;
    ArmHook(m_state);
}

} // namespace Bellwright
