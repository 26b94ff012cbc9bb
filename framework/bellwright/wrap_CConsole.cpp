/*
 * Binds the console to Lua as Console and routes the script manager's output lines into it.
 * BlockExecution finds the calling script's source and line before handing them to the console.
 */
#include "framework/bellwright/CConsole.h"
#include "framework/services/ScriptBinding.h"

namespace
{

using Bellwright::CConsole;

//! Blocks at the script function that called it.
void BlockExecution(CConsole& console, lua_State* L)
{
    // Level 1 of the Lua stack is the script function that called this binding; level 0 would be
    // the binding itself. Without such a caller, source stays "?" and line stays -1.
    lua_Debug caller{};
    std::string source = "?";
    int line = -1;
    if (lua_getstack(L, 1, &caller) && lua_getinfo(L, "Sln", &caller))
    {
        source = caller.source ? caller.source : "?";
        line = caller.currentline;
    }
    console.BlockExecution(source, line);
}

void RegisterConsole()
{
    lua_State* L = Bellwright::CScriptManager::Instance()->GetState();
    luabind::module(L)[luabind::class_<CConsole>("Console")
                           .def("Log", &CConsole::Log)
                           .def("BlockExecution", &BlockExecution)
                           .def("RegisterCommand", &CConsole::RegisterCommand)
                           .def("RunFile", &CConsole::RunFile)
                           .def("ClearHistory", &CConsole::ClearHistory)];
}

//! Script errors become console lines and show the console, active with a fresh input line.
bool InstallConsoleOutput()
{
    Bellwright::CScriptManager::SetConsoleOutput(
        [](const std::string& line)
        {
            CConsole::GetInstance()->AddLine(line);
            Bellwright::ShowConsole();
        });
    // Returns true only so that installing the handler can initialize a constant when the file
    // loads.
    return true;
}

const bool s_registered = Bellwright::AddScriptBinding(&RegisterConsole, Bellwright::EScriptBindingOrder::Console);
const bool s_outputInstalled = InstallConsoleOutput();

} // namespace
