#pragma once

#include <cmath>

struct lua_State;

namespace Bellwright
{

// The checks behind the binding library's number conversions (ScriptNumberConverter.h). Each takes the number a
// script passed and, when it does not fit, logs a line that names the script function being called and the number,
// and returns false; the call is then refused before the function runs.

//! A finite number whose whole part lies in [low, highExclusive): what an integer type of that range takes. The
//! fraction is dropped, as the conversion drops it.
bool AcceptScriptInteger(lua_State* L, double value, double low, double highExclusive);
//! A whole number in [first, last]: what an enumeration of those values takes.
bool AcceptScriptEnum(lua_State* L, double value, long long first, long long last);
//! A finite number of at most limit in magnitude: what a float type takes.
bool AcceptScriptFloat(lua_State* L, double value, double limit);

//! Logs that the operation refused the value; false.
bool RefuseSetting(double value, const char* operation);

//! Whether a stored setting may take the value: finite. A non-finite one is logged as refused by the named
//! operation ("set the music volume"), and the caller keeps the old value.
[[nodiscard]] inline bool IsFiniteSetting(double value, const char* operation)
{
    return std::isfinite(value) || RefuseSetting(value, operation);
}

} // namespace Bellwright
