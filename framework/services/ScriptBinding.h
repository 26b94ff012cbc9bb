#pragma once

// The one header that pulls in the binding library. Only the script host, the wrap_<Class>.cpp binding files and
// code that calls scripts with arguments include it; the binding files get it as their precompiled header.

#include "framework/services/CScriptBindingRegistry.h"
#include "framework/services/CScriptCallWatch.h"
#include "framework/services/CScriptManager.h"
#include "framework/services/ScriptNumberConverter.h"
#include "framework/services/ScriptObjectConverter.h"

#include <luabind/adopt_policy.hpp>
#include <luabind/luabind.hpp>
#include <luabind/object.hpp>
#include <luabind/operator.hpp>

#include <lua.hpp>

#include <type_traits>

namespace Bellwright
{

template <class R, class... Args> R CScriptManager::CallFunction(const std::string& name, const Args&... args)
{
    lua_State* L = GetState();
    const CScriptCallWatch watch(L);
    if (!ReportMissingFunction(name))
    {
        if constexpr (std::is_void_v<R>)
            return;
        else
            return R{};
    }
    try
    {
        if constexpr (std::is_void_v<R>)
        {
            // The call runs when the binding library's proxy is destroyed at the end of this statement.
            luabind::call_function<void>(L, name.c_str(), args...);
            return;
        }
        else
        {
            return luabind::call_function<R>(L, name.c_str(), args...);
        }
    }
    catch (const luabind::error& error)
    {
        // LuaErrorCallback has reported it; the message is still on the stack.
        lua_pop(error.state(), 1);
    }
    catch (const luabind::cast_failed& failure)
    {
        ReportFailedConversion(name, failure.info().name());
    }
    if constexpr (!std::is_void_v<R>)
        return R{};
}

//! Declared in framework/bellwright/CScriptInvocationArg.h; see there for the instantiation each argument type needs.
template <class T> void PushScriptArgument(lua_State* L, T argument)
{
    luabind::object(L, argument).push(L);
}

template <class T> void CScriptManager::SetGlobal(const std::string& name, const T& value)
{
    lua_State* L = GetState();
    luabind::globals(L)[name] = value;
}

} // namespace Bellwright
