/*
 * Binds functions taking int, unsigned, an enum, float and const double&, plus a class with a
 * float property, into a fresh Lua state through luabind. It then runs script snippets and checks
 * three things: what the function received, the script error, and the game log. The bound
 * functions and the fixture share s_received, and Run clears it before each snippet, so a refused
 * call leaves it empty. Numbers that fit arrive as converted; numbers that do not fit fail as a
 * missing overload, with a log line naming the function.
 */
#include "framework/services/ScriptNumberConverter.h"

#include "framework/services/CGameLog.h"
#include "framework/services/ScriptBinding.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace
{

// The valid values come from the ScriptEnumRange specialisation below, so 3, -1 and 1.5 are
// refused for this type.
enum ETestShade
{
    SHADE_LIGHT = 0,
    SHADE_MEDIUM = 1,
    SHADE_DARK = 2
};

struct STestPoint
{
    float x = 1.0f;
};

//! What the last bound call received; empty when none ran.
std::optional<double> s_received;

void TakeInt(int value)
{
    s_received = value;
}

void TakeCount(unsigned int value)
{
    s_received = value;
}

void TakeShade(ETestShade shade)
{
    s_received = shade;
}

void TakeFloat(float value)
{
    s_received = value;
}

void TakeDouble(const double& value)
{
    s_received = value;
}

} // namespace

// Gives the converter the enum's valid span, SHADE_LIGHT to SHADE_DARK, which the refusal message
// prints as "0 .. 2". The language requires this explicit specialisation to sit in its template's
// namespace, outside the anonymous one.
template <> struct Bellwright::ScriptEnumRange<ETestShade> : ScriptEnumValues<SHADE_LIGHT, SHADE_DARK>
{
};

namespace
{

class ScriptNumberConverterTest : public ::testing::Test
{
protected:
    // The log is pointed at this test's folder and started before any script runs, so that refusal
    // lines land in the file that Log() reads.
    ScriptNumberConverterTest() : L(luaL_newstate())
    {
        CGameLog::Instance()->SetMachineDescriber([] { return SMachineDescription(); });
        CGameLog::Instance()->SetFileName(m_folder.File("Log.html"));
        CGameLog::Instance()->Start();
        luaL_openlibs(L);
        luabind::open(L);
        luabind::module(L)
            [luabind::def("TakeInt", &TakeInt), luabind::def("TakeCount", &TakeCount),
             luabind::def("TakeShade", &TakeShade), luabind::def("TakeFloat", &TakeFloat),
             luabind::def("TakeDouble", &TakeDouble),
             luabind::class_<STestPoint>("TestPoint").def(luabind::constructor<>()).def_readwrite("x", &STestPoint::x)];
    }

    // Members are destroyed after this body, so the Lua state closes before the temporary folder
    // goes.
    ~ScriptNumberConverterTest() override { lua_close(L); }

    //! Runs the code; the error it raised, or "".
    std::string Run(const std::string& code)
    {
        s_received.reset();
        if (luaL_dostring(L, code.c_str()) == 0)
            return std::string();
        // On failure, luaL_dostring leaves the message on top of the stack. It is copied and then
        // popped so the stack stays balanced between runs.
        std::string error = lua_tostring(L, -1);
        lua_pop(L, 1);
        return error;
    }

    std::string Log() const { return m_folder.Read("Log.html"); }

    test_support::TempFolder m_folder;
    lua_State* L;
};

// Integer parameters truncate toward zero, so 2.9 gives 2 and -2.9 gives -2. The exact int limits
// -2^31 and 2^31-1 are accepted, as is 2^32-1 for unsigned. -3e38 lies inside the float range.
TEST_F(ScriptNumberConverterTest, NumbersThatFitTheParameterArriveAsTheLibraryConvertsThem)
{
    const struct
    {
        const char* call;
        double received;
    } cases[] = {
        {"TakeInt(7)", 7.0},
        {"TakeInt(2.9)", 2.0}, // the fraction is dropped, as it always was
        {"TakeInt(-2.9)", -2.0},
        {"TakeInt(-2^31)", -2147483648.0},
        {"TakeInt(2^31 - 1)", 2147483647.0},
        {"TakeCount(2^32 - 1)", 4294967295.0},
        {"TakeShade(0)", 0.0},
        {"TakeShade(2)", 2.0},
        {"TakeFloat(0.5)", 0.5},
        {"TakeFloat(-3e38)", -3e38f},
        {"TakeDouble(1e300)", 1e300},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(Run(c.call), "") << c.call;
        ASSERT_TRUE(s_received.has_value()) << c.call;
        EXPECT_EQ(*s_received, c.received) << c.call;
    }
    EXPECT_EQ(Log().find("Failed to call"), std::string::npos);
}

// 2^31 is one past the int maximum. 1e39 exceeds the float maximum of about 3.4e38, so it is
// reported as not finite. 1.5 falls between enum values and is refused even though it lies within
// 0..2. Large numbers print to six significant digits, as in 2.14748e+09.
TEST_F(ScriptNumberConverterTest, ANumberThatDoesNotFitIsRefusedWithALogLineNamingTheFunction)
{
    const struct
    {
        const char* call;
        const char* logged;
    } cases[] = {
        {"TakeInt(0/0)", "Failed to call TakeInt from a script: the number nan is not finite"},
        {"TakeInt(1/0)", "Failed to call TakeInt from a script: the number inf is not finite"},
        {"TakeInt(-1/0)", "Failed to call TakeInt from a script: the number -inf is not finite"},
        {"TakeInt(2^31)", "Failed to call TakeInt from a script: the number 2.14748e+09 is outside"},
        {"TakeInt(-2^31 - 1)", "Failed to call TakeInt from a script: the number -2.14748e+09 is outside"},
        {"TakeCount(-1)", "Failed to call TakeCount from a script: the number -1 is outside 0 .. "},
        {"TakeCount(2^32)", "Failed to call TakeCount from a script: the number 4.29497e+09 is outside"},
        {"TakeShade(3)", "Failed to call TakeShade from a script: the number 3 is not one of the values 0 .. 2"},
        {"TakeShade(-1)", "Failed to call TakeShade from a script: the number -1 is not one of the values 0 .. 2"},
        {"TakeShade(1.5)", "Failed to call TakeShade from a script: the number 1.5 is not one of the values"},
        {"TakeShade(0/0)", "Failed to call TakeShade from a script: the number nan is not one of the values"},
        {"TakeFloat(0/0)", "Failed to call TakeFloat from a script: the number nan is not a finite number"},
        {"TakeFloat(1e39)", "Failed to call TakeFloat from a script: the number 1e+39 is not a finite number"},
        {"TakeDouble(-1/0)", "Failed to call TakeDouble from a script: the number -inf is not a finite number"},
    };
    for (const auto& c : cases)
    {
        const std::string error = Run(c.call);
        // The script still sees luabind's generic overload error, and only the log carries the
        // reason.
        EXPECT_NE(error.find("No matching overload found"), std::string::npos) << c.call << ": " << error;
        EXPECT_FALSE(s_received.has_value()) << c.call << " reached the function";
        EXPECT_NE(Log().find(c.logged), std::string::npos) << c.call;
    }
}

TEST_F(ScriptNumberConverterTest, APropertyKeepsItsValueWhenAScriptAssignsOneThatDoesNotFit)
{
    ASSERT_EQ(Run("point = TestPoint() point.x = 4"), "");
    // The failed assignment raises an error, and the assert script then shows that x still holds
    // 4.
    EXPECT_NE(Run("point.x = 0/0"), "");
    ASSERT_EQ(Run("assert(point.x == 4)"), "");
    EXPECT_NE(Log().find("the number nan is not a finite number"), std::string::npos);
}

TEST_F(ScriptNumberConverterTest, AValueThatIsNoNumberIsStillReportedAsAMismatchOfTypesAlone)
{
    // A string is refused by type alone, so no refusal about a number is logged.
    EXPECT_NE(Run("TakeInt('seven')").find("No matching overload found"), std::string::npos);
    EXPECT_FALSE(s_received.has_value());
    EXPECT_EQ(Log().find("Failed to call"), std::string::npos);
}

} // namespace
