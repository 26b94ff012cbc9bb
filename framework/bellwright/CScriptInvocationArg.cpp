#include "framework/bellwright/CScriptInvocationArg.h"

#include "framework/services/ScriptBinding.h"

namespace Bellwright
{

namespace
{

luabind::object TakeArgument(lua_State* L, const ScriptArgumentPusher& pushArgument)
{
    pushArgument(L);
    luabind::object argument(luabind::from_stack(L, -1));
    lua_pop(L, 1);
    return argument;
}

// Runs protected with the object, the method's name and the argument on the stack. Looking the method up in here
// makes an object that cannot be indexed (a number, a boolean) a script error like a missing method; outside a
// protected call it would end the process.
int CallMethodProtected(lua_State* L)
{
    lua_pushvalue(L, 2);
    lua_gettable(L, 1);
    lua_pushvalue(L, 1);
    lua_pushvalue(L, 3);
    lua_call(L, 2, 0);
    return 0;
}

void CallMethod(lua_State* L, const luabind::object& scriptObject, const std::string& name,
                const luabind::object& argument)
{
    const int top = lua_gettop(L);
    const CScriptCallWatch watch(L);
    lua_pushcfunction(L, &LuaErrorCallback);
    lua_pushcfunction(L, &CallMethodProtected);
    scriptObject.push(L);
    lua_pushlstring(L, name.data(), name.size());
    argument.push(L);
    // LuaErrorCallback reports a failure; the error value is dropped with the rest.
    lua_pcall(L, 3, 0, top + 1);
    lua_settop(L, top);
}

} // namespace

void InvokeScriptFunction(const std::string& name, const luabind::object* scriptObject,
                          const ScriptArgumentPusher& pushArgument)
{
    CScriptManager* scripts = CScriptManager::Instance();
    lua_State* L = scripts->GetState();
    const luabind::object argument = TakeArgument(L, pushArgument);
    if (scriptObject && *scriptObject)
        CallMethod(L, *scriptObject, name, argument);
    else
        scripts->CallFunction<void>(name, argument);
}

std::shared_ptr<luabind::object> ShareScriptObject(const luabind::object& scriptObject)
{
    return std::make_shared<luabind::object>(scriptObject);
}

} // namespace Bellwright
