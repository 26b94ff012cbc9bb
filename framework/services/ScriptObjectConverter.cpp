#include "framework/services/ScriptObjectConverter.h"

#include <luabind/make_function.hpp>
#include <luabind/error.hpp>

#include <string>

namespace Bellwright
{

namespace
{

// The name the running bound function was registered under, else the name the script called it by.
std::string RunningCallName(lua_State* L)
{
    lua_Debug call;
    if (!lua_getstack(L, 0, &call) || !lua_getinfo(L, "nf", &call))
        return "?";
    std::string name = call.name ? call.name : "?";
    if (luabind::detail::is_luabind_function(L, -1) && lua_getupvalue(L, -1, 1))
    {
        const auto* function = *static_cast<luabind::detail::function_object* const*>(lua_touserdata(L, -1));
        if (!function->name.empty())
            name = function->name;
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    return name;
}

} // namespace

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
