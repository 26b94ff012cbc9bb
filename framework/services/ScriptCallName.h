#pragma once

#include <string>

struct lua_State;

namespace Bellwright
{

//! The name of the bound function the running script call reached: the name it was registered under, else the
//! name the script called it by ("SetCursorMode" for APP:SetCursorMode(99)); "a bound function" when neither is
//! known (a property or an operator).
std::string RunningCallName(lua_State* L);

} // namespace Bellwright
