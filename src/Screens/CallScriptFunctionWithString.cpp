/*
 * Forwards a global script function name and one string argument to the script manager, expecting
 * no return value.
 */
#include "src/Screens/CallScriptFunctionWithString.h"

#include "framework/services/ScriptBinding.h"

void CallScriptFunctionWithString(const std::string& name, const std::string& argument)
{
    Bellwright::CScriptManager::Instance()->CallFunction<void>(name, argument);
}
