/*
 * Finds the name of the bound function at the top of the Lua call stack, preferring luabind's
 * registered name over the name Lua saw.
 */
#include "framework/services/ScriptCallName.h"

#include <luabind/make_function.hpp>

#include <lua.hpp>

namespace Bellwright
{

std::string RunningCallName(lua_State* L)
{
    lua_Debug call;
    if (!lua_getstack(L, 0, &call) || !lua_getinfo(L, "nf", &call))
        return "a bound function";
    std::string name = call.name ? call.name : "a bound function";
    if (luabind::detail::is_luabind_function(L, -1) && lua_getupvalue(L, -1, 1))
    {
        const auto* function = *static_cast<luabind::detail::function_object* const*>(lua_touserdata(L, -1));
        if (!function->name.empty())
            name = function->name;
        lua_pop(L, 1);
    }
    // Pops the function that the "f" option pushed, leaving the stack as it was.
    lua_pop(L, 1);
    return name;
}

} // namespace Bellwright
