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

void CallMethod(const luabind::object& scriptObject, const std::string& name, const luabind::object& argument)
{
    try
    {
        const luabind::object method = scriptObject[name];
        // Asking for a luabind::object result reads the one result without a conversion that could fail.
        luabind::object result = luabind::call_function<luabind::object>(method, scriptObject, argument);
    }
    catch (const luabind::error& error)
    {
        // LuaErrorCallback has reported it; the message is still on the stack.
        lua_pop(error.state(), 1);
    }
    catch (const luabind::cast_failed&)
    {
    }
}

} // namespace

void InvokeScriptFunction(const std::string& name, const luabind::object* scriptObject,
                          const ScriptArgumentPusher& pushArgument)
{
    CScriptManager* scripts = CScriptManager::Instance();
    const luabind::object argument = TakeArgument(scripts->GetState(), pushArgument);
    if (scriptObject && *scriptObject)
        CallMethod(*scriptObject, name, argument);
    else
        scripts->CallFunction<void>(name, argument);
}

std::shared_ptr<luabind::object> ShareScriptObject(const luabind::object& scriptObject)
{
    return std::make_shared<luabind::object>(scriptObject);
}

} // namespace Bellwright
