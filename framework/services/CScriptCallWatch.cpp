#include "framework/services/CScriptCallWatch.h"

#include "platform/Platform.h"

#include <lua.hpp>

namespace Bellwright
{

namespace
{

int s_depth = 0;        //!< watched calls in progress, nested ones included
bool s_closing = false; //!< a Close was seen during the outermost call in progress

void Watch(lua_State* L, lua_Debug*);

void ArmHook(lua_State* L, int instructions)
{
    lua_sethook(L, &Watch, LUA_MASKCOUNT, instructions);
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
    if (!s_closing && !platform::GetPlatform().HasPendingClose())
        return;
    s_closing = true;
    ArmHook(L, 1);
    luaL_error(L, "the game is closing");
}

} // namespace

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
