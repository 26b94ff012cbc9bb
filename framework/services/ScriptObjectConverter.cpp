#include "framework/services/ScriptObjectConverter.h"
#include "framework/services/ScriptCallName.h"

#include <luabind/error.hpp>

#include <string>

namespace Bellwright
{

namespace
{

[[noreturn]] void RaiseArgumentError(lua_State* L, int argument, const char* problem)
{
    const std::string name = RunningCallName(L);
    luaL_where(L, 1);
    lua_pushfstring(L, "%s: argument %d is %s", name.c_str(), argument, problem);
    lua_concat(L, 2);
    // The binding library's call entry point raises the message on top of the stack as the script error.
    throw luabind::error(L);
}

} // namespace

void RaiseDeletedObjectError(lua_State* L, int argument)
{
    RaiseArgumentError(L, argument, "an object that has been deleted");
}

void RaiseNotScriptOwnedError(lua_State* L, int argument)
{
    RaiseArgumentError(L, argument, "not the script's own to hand over");
}

} // namespace Bellwright
