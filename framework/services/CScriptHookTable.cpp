/*
 * Keeps the hooks that scripts set with debug.sethook in a registry table weakly keyed by
 * coroutine, each hook as a userdata holding its mask, its counts and a registry reference to its
 * function. SetFromArguments replaces or clears a coroutine's entry, Find and GetHook read it
 * back, and Call runs the function. The static s_kept is shared by every state and goes up when a
 * hook is kept; Release lowers it once, whether the hook was replaced, turned off or collected, so
 * Find can skip the lookup while it is 0. Open must run first, since every other call reads the
 * table it stores.
 */
#include "framework/services/CScriptHookTable.h"

#include <lua.hpp>

#include <cstring>
#include <new>

namespace Bellwright
{

int CScriptHookTable::s_kept = 0;

namespace
{

// Its address names the table in the registry.
const char kTableKey = 0;
const char* const kHookMetatable = "Bellwright.ScriptHook";

void PushTable(lua_State* L)
{
    lua_pushlightuserdata(L, const_cast<char*>(&kTableKey));
    lua_rawget(L, LUA_REGISTRYINDEX);
}

// As the debug library reads the mask: letters for the events, and the count turns on count events.
int MaskOf(const char* letters, int count)
{
    int mask = 0;
    if (std::strchr(letters, 'c'))
        mask |= LUA_MASKCALL;
    if (std::strchr(letters, 'r'))
        mask |= LUA_MASKRET;
    if (std::strchr(letters, 'l'))
        mask |= LUA_MASKLINE;
    if (count > 0)
        mask |= LUA_MASKCOUNT;
    return mask;
}

void PushMaskLetters(lua_State* L, int mask)
{
    char letters[4];
    int length = 0;
    if (mask & LUA_MASKCALL)
        letters[length++] = 'c';
    if (mask & LUA_MASKRET)
        letters[length++] = 'r';
    if (mask & LUA_MASKLINE)
        letters[length++] = 'l';
    lua_pushlstring(L, letters, length);
}

SScriptHook* HookAt(lua_State* L, int index)
{
    return static_cast<SScriptHook*>(lua_touserdata(L, index));
}

} // namespace

// Example: with count 100 and remaining 100, counting 60 leaves 40 and returns false; counting 50
// more reaches -10, so remaining goes back to 100 and true is returned, and the 10 past zero are
// not carried over.
bool SScriptHook::CountDown(int counted)
{
    if (!(mask & LUA_MASKCOUNT))
        return false;
    armed = 0;
    remaining -= counted;
    if (remaining > 0)
        return false;
    remaining = count;
    return true;
}

void CScriptHookTable::Open(lua_State* L)
{
    lua_pushlightuserdata(L, const_cast<char*>(&kTableKey));
    lua_newtable(L);
    lua_newtable(L);
    lua_pushliteral(L, "k");
    lua_setfield(L, -2, "__mode");
    lua_setmetatable(L, -2);
    lua_rawset(L, LUA_REGISTRYINDEX);

    luaL_newmetatable(L, kHookMetatable);
    lua_pushcfunction(L, &Collect);
    lua_setfield(L, -2, "__gc");
    lua_pop(L, 1);
}

SScriptHook* CScriptHookTable::Find(lua_State* thread)
{
    // Without room for the table and the looked-up value, no hook is reported.
    if (!AnySet() || !lua_checkstack(thread, 2))
        return nullptr;
    PushTable(thread);
    lua_pushthread(thread);
    lua_rawget(thread, -2);
    // A coroutine without an entry yields nil here, which gives a null pointer.
    SScriptHook* hook = HookAt(thread, -1);
    lua_pop(thread, 2);
    return hook;
}

lua_State* CScriptHookTable::SetFromArguments(lua_State* L)
{
    const int first = lua_isthread(L, 1) ? 1 : 0;
    lua_State* thread = first == 1 ? lua_tothread(L, 1) : L;
    const bool turnOff = lua_isnoneornil(L, first + 1);
    int mask = 0;
    int count = 0;
    if (!turnOff)
    {
        // The mask is checked before the function, so its argument error comes first.
        const char* letters = luaL_checkstring(L, first + 2);
        luaL_checktype(L, first + 1, LUA_TFUNCTION);
        count = luaL_optint(L, first + 3, 0);
        mask = MaskOf(letters, count);
    }

    PushTable(L);
    if (first == 1)
        lua_pushvalue(L, 1);
    else
        lua_pushthread(L);
    lua_pushvalue(L, -1);
    lua_rawget(L, -3);
    // Releasing the replaced hook now keeps s_kept exact at once, and its cleared kept flag stops
    // its later __gc from counting it twice.
    if (SScriptHook* replaced = HookAt(L, -1))
        Release(L, *replaced);
    lua_pop(L, 1);
    if (turnOff)
    {
        // Storing nil removes the coroutine's entry.
        lua_pushnil(L);
    }
    else
    {
        // The count starts full, and the hook is counted only once its function is referenced.
        SScriptHook* hook = new (lua_newuserdata(L, sizeof(SScriptHook))) SScriptHook{mask, count, count, LUA_NOREF};
        luaL_getmetatable(L, kHookMetatable);
        lua_setmetatable(L, -2);
        lua_pushvalue(L, first + 1);
        hook->function = luaL_ref(L, LUA_REGISTRYINDEX);
        hook->kept = true;
        ++s_kept;
    }
    lua_rawset(L, -3);
    lua_pop(L, 1);
    return thread;
}

int CScriptHookTable::GetHook(lua_State* L)
{
    const SScriptHook* hook = Find(lua_isthread(L, 1) ? lua_tothread(L, 1) : L);
    if (hook)
        lua_rawgeti(L, LUA_REGISTRYINDEX, hook->function);
    else
        lua_pushnil(L);
    PushMaskLetters(L, hook ? hook->mask : 0);
    lua_pushinteger(L, hook ? hook->count : 0);
    return 3;
}

void CScriptHookTable::Call(lua_State* L, const lua_Debug& event, const SScriptHook& hook)
{
    static const char* const kEventNames[] = {"call", "return", "line", "count", "tail return"};
    lua_rawgeti(L, LUA_REGISTRYINDEX, hook.function);
    lua_pushstring(L, kEventNames[event.event]);
    if (event.currentline >= 0)
        lua_pushinteger(L, event.currentline);
    else
        lua_pushnil(L);
    // An error raised by the script's hook function is not caught here and propagates out of this
    // call.
    lua_call(L, 2, 0);
}

int CScriptHookTable::Collect(lua_State* L)
{
    Release(L, *HookAt(L, 1));
    return 0;
}

void CScriptHookTable::Release(lua_State* L, SScriptHook& hook)
{
    if (!hook.kept)
        return;
    hook.kept = false;
    luaL_unref(L, LUA_REGISTRYINDEX, hook.function);
    --s_kept;
}

} // namespace Bellwright
