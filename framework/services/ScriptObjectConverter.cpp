#include "framework/services/ScriptObjectConverter.h"
#include "framework/services/ScriptCallName.h"

#include <luabind/error.hpp>

#include <string>

namespace Bellwright
{

void RaiseDeletedObjectError(lua_State* L, int argument)
{
    const std::string name = RunningCallName(L);
    luaL_where(L, 1);
    lua_pushfstring(L, "%s: argument %d is an object that has been deleted", name.c_str(), argument);
    lua_concat(L, 2);
    // The binding library's call entry point raises the message on top of the stack as the script error.
    throw luabind::error(L);
}

} // namespace Bellwright
