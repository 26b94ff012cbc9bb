#pragma once

#include <string>

// The console's calls into the scripts. Each reports a script error through the script host and then yields an
// empty text.

namespace Bellwright
{

class CConsole;

//! Sets the script global "Console" to console.
void SetConsoleGlobal(CConsole* console);
//! "RegisterConsoleCommands" ().
void CallRegisterConsoleCommands();
//! "ProcessConsoleCommand" (console, line).
std::string CallProcessConsoleCommand(CConsole* console, const std::string& line);
//! True when the script global "GetAutocompletion" is a function.
bool HasAutocompletion();
//! "GetAutocompletion" (console, typed text, input).
std::string CallGetAutocompletion(CConsole* console, const std::string& typedText, const std::string& input);

} // namespace Bellwright
