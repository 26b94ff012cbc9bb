/*
 * Validates numbers coming from scripts before they are converted: each Accept function checks one
 * kind of target and, on failure, Refuse logs the running call's name and the number and returns
 * false for the caller to pass on.
 */
#include "framework/services/ScriptNumberCheck.h"

#include "framework/services/CGameLog.h"
#include "framework/services/ScriptCallName.h"

#include <lua.hpp>

#include <cmath>
#include <string>

namespace Bellwright
{
namespace
{

//! The number as the log shows it: every NaN as "nan", whatever its sign bit (0/0 gives "-nan" otherwise).
std::string NumberText(double value)
{
    return std::isnan(value) ? std::string("nan") : ToString(value);
}

bool Refuse(lua_State* L, double value, const std::string& reason)
{
    CGameLog::Instance()->Error("Failed to call " + RunningCallName(L) + " from a script: the number " +
                                NumberText(value) + " " + reason);
    return false;
}

} // namespace

bool AcceptScriptInteger(lua_State* L, double value, double low, double highExclusive)
{
    if (!std::isfinite(value))
        return Refuse(L, value, "is not finite");
    // Truncating first matches the conversion: for an unsigned type -0.5 becomes -0 and passes
    // while -1 fails; for int 2147483647.9 passes.
    const double whole = std::trunc(value);
    if (whole < low || whole >= highExclusive)
        return Refuse(L, value, "is outside " + ToString(low) + " .. " + ToString(highExclusive - 1.0));
    return true;
}

bool AcceptScriptEnum(lua_State* L, double value, long long first, long long last)
{
    // No truncation here: 1.5 is refused for an enumeration, though an integer parameter would
    // take it.
    if (!std::isfinite(value) || value != std::floor(value) || value < static_cast<double>(first) ||
        value > static_cast<double>(last))
        return Refuse(L, value, "is not one of the values " + ToString(first) + " .. " + ToString(last));
    return true;
}

bool AcceptScriptFloat(lua_State* L, double value, double limit)
{
    // The limit comes from the float type's largest value, so 1e39 is refused for a float
    // parameter.
    if (!std::isfinite(value) || std::fabs(value) > limit)
        return Refuse(L, value, "is not a finite number");
    return true;
}

bool RefuseSetting(double value, const char* operation)
{
    CGameLog::Instance()->Error("Failed to " + std::string(operation) + ": " + NumberText(value) +
                                " is not a finite number; the setting is kept");
    return false;
}

} // namespace Bellwright
