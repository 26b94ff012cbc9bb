#pragma once

#include <string>

//! Calls the global script function name with argument as its one argument. A script error (a missing function
//! among them) is reported by the script host and dropped; nothing is returned.
void CallScriptFunctionWithString(const std::string& name, const std::string& argument);
