#pragma once

// Numbers that scripts pass to bound functions are checked where the binding library converts them. An integer
// parameter takes a finite number whose whole part fits its type (the fraction is dropped, as before); an
// enumeration parameter takes one of its values and nothing else; a float parameter takes a finite number inside
// the float range. Any other number is refused: a log line names the script function and the number, the binding
// library then raises its "No matching overload found" error, and the function does not run, so whatever it would
// have changed keeps its value.
//
// Every enumeration that scripts pass needs one declaration of its values, beside its binding:
//     template <> struct Bellwright::ScriptEnumRange<EPanelMode> : Bellwright::ScriptEnumValues<PANEL_MODE_NONE,
//                                                                                                PANEL_MODE_LOWERED>
//                                                                                                {};
// Binding a function that takes an enumeration without one does not compile.

#include "framework/services/ScriptNumberCheck.h"

#include <luabind/detail/policy.hpp>

#include <lua.hpp>

#include <cmath>
#include <limits>
#include <type_traits>

namespace Bellwright
{

template <class Enum> struct ScriptEnumRange;

//! The values first .. last, every one of them a value of the enumeration.
template <auto First, auto Last> struct ScriptEnumValues
{
    static constexpr long long first = static_cast<long long>(First);
    static constexpr long long last = static_cast<long long>(Last);
};

template <class Number> bool ScriptNumberFits(lua_State* L, int index)
{
    if (lua_type(L, index) != LUA_TNUMBER)
        return false; // not a number at all: the binding library reports the mismatch of types
    const double value = lua_tonumber(L, index);
    if constexpr (std::is_floating_point_v<Number>)
        return AcceptScriptFloat(L, value, static_cast<double>(std::numeric_limits<Number>::max()));
    else
        return AcceptScriptInteger(L, value, static_cast<double>(std::numeric_limits<Number>::lowest()),
                                   std::ldexp(1.0, std::numeric_limits<Number>::digits));
}

template <class Enum> bool ScriptEnumFits(lua_State* L, int index)
{
    using Range = ScriptEnumRange<Enum>;
    return lua_type(L, index) == LUA_TNUMBER && AcceptScriptEnum(L, lua_tonumber(L, index), Range::first, Range::last);
}

} // namespace Bellwright

namespace luabind
{

//! The library's own number conversion, matching only numbers that fit Number.
template <class Number> struct checked_number_converter : number_converter<Number>
{
    template <class Decorated> int match(lua_State* L, Decorated, int index)
    {
        return Bellwright::ScriptNumberFits<Number>(L, index) ? 0 : -1;
    }
};

#define OAK_CHECKED_SCRIPT_NUMBER(Number)                                                                              \
    template <> struct default_converter<Number> : checked_number_converter<Number>                                    \
    {                                                                                                                  \
    };                                                                                                                 \
    template <> struct default_converter<Number const> : checked_number_converter<Number>                              \
    {                                                                                                                  \
    };                                                                                                                 \
    template <> struct default_converter<Number const&> : checked_number_converter<Number>                             \
    {                                                                                                                  \
    };

OAK_CHECKED_SCRIPT_NUMBER(signed char)
OAK_CHECKED_SCRIPT_NUMBER(unsigned char)
OAK_CHECKED_SCRIPT_NUMBER(short)
OAK_CHECKED_SCRIPT_NUMBER(unsigned short)
OAK_CHECKED_SCRIPT_NUMBER(int)
OAK_CHECKED_SCRIPT_NUMBER(unsigned int)
OAK_CHECKED_SCRIPT_NUMBER(long)
OAK_CHECKED_SCRIPT_NUMBER(unsigned long)
OAK_CHECKED_SCRIPT_NUMBER(long long)
OAK_CHECKED_SCRIPT_NUMBER(unsigned long long)
OAK_CHECKED_SCRIPT_NUMBER(float)
OAK_CHECKED_SCRIPT_NUMBER(double)

#undef OAK_CHECKED_SCRIPT_NUMBER

//! The library's enumeration conversion, matching only the values that the enumeration's ScriptEnumRange names.
template <class Enum>
struct default_converter<Enum, std::enable_if_t<std::is_enum_v<std::remove_cv_t<std::remove_reference_t<Enum>>>>>
    : detail::enum_converter
{
    template <class Decorated> static int match(lua_State* L, Decorated, int index)
    {
        return Bellwright::ScriptEnumFits<std::remove_cv_t<std::remove_reference_t<Enum>>>(L, index) ? 0 : -1;
    }
};

} // namespace luabind
