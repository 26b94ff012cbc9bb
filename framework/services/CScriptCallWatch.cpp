#include "framework/services/CScriptCallWatch.h"

#include "platform/Platform.h"

#include <lua.hpp>

#include <chrono>

namespace Bellwright
{

namespace
{

using Clock = std::chrono::steady_clock;

const char* const kClosing = "the game is closing";

int s_depth = 0;        //!< watched calls in progress, nested ones included
bool s_closing = false; //!< a Close was seen during the outermost call in progress
Clock::time_point s_lastLook;

void Watch(lua_State* L, lua_Debug*);

void ArmHook(lua_State* L, int instructions)
{
    lua_sethook(L, &Watch, LUA_MASKCOUNT, instructions);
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
void RaiseClosing(lua_State* L)
{
    ArmHook(L, 1);
    luaL_error(L, kClosing);
}

// A coroutine made during a watched call keeps the hook it was made with, so the hook may come here outside any
// watched call too.
void Watch(lua_State* L, lua_Debug*)
{
    if (s_depth == 0)
    {
        lua_sethook(L, nullptr, 0, 0);
        return;
    }
    if (CloseWaits(true))
        RaiseClosing(L);
}

// In the coroutine that resumes another, before and after it runs.
void RaiseIfClosing(lua_State* L)
{
    if (s_depth > 0 &&
        CloseWaits(Clock::now() - s_lastLook >= std::chrono::milliseconds(CScriptCallWatch::kLookIntervalMs)))
        RaiseClosing(L);
}

// With the coroutine and the arguments on the stack, calls the library's coroutine.resume (upvalue 1) and leaves
// its results.
void ResumeWatched(lua_State* L, lua_State* coroutine)
{
    if (s_depth > 0 && lua_gethook(coroutine) != &Watch)
        ArmHook(coroutine, CScriptCallWatch::kInstructionsPerLook);
    RaiseIfClosing(L);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    RaiseIfClosing(L);
}

int Resume(lua_State* L)
{
    lua_State* coroutine = lua_tothread(L, 1);
    luaL_argcheck(L, coroutine, 1, "coroutine expected");
    ResumeWatched(L, coroutine);
    return lua_gettop(L);
}

// The function coroutine.wrap makes; upvalue 2 is its coroutine. As the library's own, it raises the coroutine's
// error in the caller, a text after the caller's position.
int ResumeWrapped(lua_State* L)
{
    lua_pushvalue(L, lua_upvalueindex(2));
    lua_insert(L, 1);
    ResumeWatched(L, lua_tothread(L, 1));
    const bool resumed = lua_toboolean(L, 1);
    lua_remove(L, 1);
    if (resumed)
        return lua_gettop(L);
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
    luaL_argcheck(L, lua_isfunction(L, 1) && !lua_iscfunction(L, 1), 1, "Lua function expected");
    lua_State* coroutine = lua_newthread(L);
    lua_pushvalue(L, 1);
    lua_xmove(L, coroutine, 1);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, -2);
    lua_pushcclosure(L, &ResumeWrapped, 2);
    return 1;
}

int SetHook(lua_State* L)
{
    const int hook = lua_isthread(L, 1) ? 2 : 1;
    if (lua_isnoneornil(L, hook))
        return 0;
    return luaL_error(L, "a script cannot set a debug hook: the game's own hook watches every script");
}

} // namespace

void CScriptCallWatch::WatchEveryCoroutine(lua_State* L)
{
    lua_getglobal(L, "coroutine");
    lua_getfield(L, -1, "resume");
    lua_pushvalue(L, -1);
    lua_pushcclosure(L, &Resume, 1);
    lua_setfield(L, -3, "resume");
    lua_pushcclosure(L, &Wrap, 1);
    lua_setfield(L, -2, "wrap");
    lua_pop(L, 1);
    lua_getglobal(L, "debug");
    lua_pushcfunction(L, &SetHook);
    lua_setfield(L, -2, "sethook");
    lua_pop(L, 1);
}

CScriptCallWatch::CScriptCallWatch(lua_State* L) : m_state(L)
{
    if (s_depth++ == 0)
        ArmHook(L, kInstructionsPerLook);
}

CScriptCallWatch::~CScriptCallWatch()
{
    if (--s_depth > 0)
        return;
    lua_sethook(m_state, nullptr, 0, 0);
    s_closing = false;
}

} // namespace Bellwright
