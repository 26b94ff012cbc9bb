/*
 * Thin calls from the console into named Lua globals, each going through the single CScriptManager
 * instance. SetConsoleGlobal and CallRegisterConsoleCommands prepare the script side; the other
 * calls pass the console and text and take back a string.
 */
#include "framework/bellwright/ConsoleScripts.h"

#include "framework/bellwright/CConsole.h"
#include "framework/services/ScriptBinding.h"

namespace Bellwright
{

void SetConsoleGlobal(CConsole* console)
{
    CScriptManager::Instance()->SetGlobal("Console", console);
}

void CallRegisterConsoleCommands()
{
    CScriptManager::Instance()->CallFunction("RegisterConsoleCommands");
}

std::string CallProcessConsoleCommand(CConsole* console, const std::string& line)
{
    return CScriptManager::Instance()->CallFunction<std::string>("ProcessConsoleCommand", console, line);
}

bool HasAutocompletion()
{
    lua_State* L = CScriptManager::Instance()->GetState();
    // The global's type is read rather than called, so a script without it gives false, and
    // callers can test before CallGetAutocompletion.
    return luabind::type(luabind::globals(L)["GetAutocompletion"]) == LUA_TFUNCTION;
}

std::string CallGetAutocompletion(CConsole* console, const std::string& typedText, const std::string& input)
{
    return CScriptManager::Instance()->CallFunction<std::string>("GetAutocompletion", console, typedText, input);
}

} // namespace Bellwright
