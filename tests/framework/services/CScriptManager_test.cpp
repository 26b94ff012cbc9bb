/*
 * Tests a Lua script manager singleton against a per-process temporary log file. Two test classes
 * are queued for binding at static initialisation, then scripts are run, global functions are
 * called and globals are set. The checks cover the bound values, the order of bindings and how
 * script failures are reported. SetUp routes the game log and the console hook into the fixture,
 * and LoggedErrors reads the "Lua error: " rows back out of the HTML log. TearDown requires every
 * test to leave the Lua stack empty.
 */
#include "framework/services/CScriptManager.h"

#include "framework/services/CGameLog.h"
#include "framework/services/ScriptBinding.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include <unistd.h>

namespace
{

namespace fs = std::filesystem;
using Bellwright::AddScriptBinding;
using Bellwright::CScriptManager;
using Bellwright::EScriptBindingOrder;

// Base class bound as "TestShape". Its name can be read and changed from scripts, which shows
// whether a script acted on the C++ object itself.
class CTestShape
{
public:
    explicit CTestShape(const std::string& name) : m_name(name) {}
    virtual ~CTestShape() = default;
    const std::string& GetName() const { return m_name; }
    void SetName(const std::string& name) { m_name = name; }
    // Ignores the name and returns factor times ten, so Scale(2) gives 20.
    int Scale(int factor) const { return factor * 10; }

private:
    std::string m_name;
};

class CTestSquare : public CTestShape
{
public:
    // Every square is named "square", whatever its side.
    explicit CTestSquare(int side) : CTestShape("square"), m_side(side) {}
    int Area() const { return m_side * m_side; }

private:
    int m_side;
};

//! An exception of the kind the system throws into scripts: derived from std::exception alone.
class CTestFailure : public std::exception
{
public:
    // This text reappears in the logged error "std::exception: 'Specified wrong test value'".
    const char* what() const noexcept override { return "Specified wrong test value"; }
};

void FailFromCode()
{
    throw CTestFailure();
}

std::vector<std::string>& BoundClasses()
{
    // A function-local static exists whenever a registration runs, whatever the static
    // initialisation order. It records the order in which bindings actually executed.
    static std::vector<std::string> bound;
    return bound;
}

bool RegisterTestSquare()
{
    lua_State* L = CScriptManager::Instance()->GetState();
    // Naming CTestShape as the base lets scripts call GetName and Scale on a TestSquare.
    luabind::module(L)[luabind::class_<CTestSquare, CTestShape>("TestSquare")
                           .def(luabind::constructor<int>())
                           .def("Area", &CTestSquare::Area)];
    BoundClasses().push_back("TestSquare");
    return true;
}

bool RegisterTestShape()
{
    lua_State* L = CScriptManager::Instance()->GetState();
    luabind::module(L)[luabind::class_<CTestShape>("TestShape")
                           .def(luabind::constructor<const std::string&>())
                           .def("GetName", &CTestShape::GetName)
                           .def("SetName", &CTestShape::SetName)
                           .def("Scale", &CTestShape::Scale),
                       luabind::def("FailFromCode", &FailFromCode)];
    BoundClasses().push_back("TestShape");
    return true;
}

// Queued derived first: the binding order, not the queue, puts the base class first.
const bool s_squareQueued = AddScriptBinding(&RegisterTestSquare, EScriptBindingOrder::ButtonEntity);
// Keeping the results in namespace-scope constants makes both queueing calls run during static
// initialisation, before any test.
const bool s_shapeQueued = AddScriptBinding(&RegisterTestShape, EScriptBindingOrder::GUIControl);

class CScriptManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id keeps concurrent test processes from sharing a folder. remove_all clears
        // anything left by an earlier run with the same id.
        m_folder = fs::temp_directory_path() / ("script_test_" + std::to_string(::getpid()));
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
        // The describer and the file name are set before Start, so the log that Start opens lands
        // in the test folder.
        CGameLog::Instance()->SetMachineDescriber([] { return SMachineDescription(); });
        CGameLog::Instance()->SetFileName((m_folder / "Log.html").string());
        CGameLog::Instance()->Start();
        // Captures each console line so tests can compare the console against the logged errors.
        CScriptManager::SetConsoleOutput([this](const std::string& line) { m_console.push_back(line); });
        m_scripts = CScriptManager::Instance();
    }

    void TearDown() override
    {
        // A run or call that leaves values behind unbalances the shared state for later tests.
        EXPECT_EQ(lua_gettop(m_scripts->GetState()), 0) << "a script run left values on the stack";
        // Clears the hook because the lambda captures this, which dies with the fixture.
        CScriptManager::SetConsoleOutput(nullptr);
        fs::remove_all(m_folder);
    }

    //! The messages of the log's "Lua error: " rows, oldest first.
    std::vector<std::string> LoggedErrors() const
    {
        const std::string page = test_support::ReadFile(m_folder / "Log.html");
        const std::string prefix = "<FONT color=\"red\">Error:</FONT>\n\t\t</STRONG></FONT>Lua error: ";
        std::vector<std::string> errors;
        // The next search starts one past the current match, so each row is collected once.
        for (std::size_t at = page.find(prefix); at != std::string::npos; at = page.find(prefix, at + 1))
        {
            const std::size_t begin = at + prefix.size();
            // The message ends at the row's closing markup. If that is absent, npos minus begin is
            // huge and substr stops at the end of the page.
            errors.push_back(page.substr(begin, page.find("\t</FONT></TD>\n</TR>\n", begin) - begin));
        }
        return errors;
    }

    fs::path m_folder;
    std::vector<std::string> m_console;
    CScriptManager* m_scripts = nullptr;
};

TEST_F(CScriptManagerTest, QueuedRegistrationsBindBaseBeforeDerived)
{
    // GetState runs the queued registrations, so BoundClasses is filled before it is inspected.
    m_scripts->GetState();
    ASSERT_GE(BoundClasses().size(), 2u);
    EXPECT_EQ(BoundClasses()[0], "TestShape");
    EXPECT_EQ(BoundClasses()[1], "TestSquare");

    // Side 4 gives Area 16, and Scale(2) gives 20, making 36. This only works if the inherited
    // methods reach the derived object.
    m_scripts->RunString("local square = TestSquare(4)\n"
                         "squareResult = square:Area() + square:Scale(2)\n"
                         "squareName = square:GetName()\n");
    const luabind::object globals = luabind::globals(m_scripts->GetState());
    EXPECT_EQ(luabind::object_cast<int>(globals["squareResult"]), 36);
    EXPECT_EQ(luabind::object_cast<std::string>(globals["squareName"]), "square");
    EXPECT_TRUE(LoggedErrors().empty());
}

TEST_F(CScriptManagerTest, RegistrationOfALinkedLibraryRunsThoughNothingRefersToIt)
{
    // Nothing in this file registers BindingProbe. The test expects the global to exist anyway.
    m_scripts->RunString("probeAnswer = BindingProbe():Answer()");
    EXPECT_EQ(luabind::object_cast<std::string>(luabind::globals(m_scripts->GetState())["probeAnswer"]), "bound");
    EXPECT_TRUE(LoggedErrors().empty());
}

TEST_F(CScriptManagerTest, RegistrationQueuedAfterTheStateExistsIsBoundByTheNextUse)
{
    m_scripts->GetState();
    // Queued after the state exists. CallFunction is expected to run this binding before it looks
    // up LateValue. The unary + turns the lambda into a plain function pointer for luabind::def.
    AddScriptBinding(
        []
        {
            luabind::module(CScriptManager::Instance()->GetState())[luabind::def(
                "LateValue", +[] { return 42; })];
        });
    EXPECT_EQ(m_scripts->CallFunction<int>("LateValue"), 42);
}

TEST_F(CScriptManagerTest, CallsGlobalFunctionsByNameWithArgumentsAndResults)
{
    m_scripts->RunString("function Add(a, b) return a + b end\n"
                         "function Join(text, number) return text .. number end\n"
                         "function NameOf(shape) return shape:GetName() end\n"
                         "function Rename(shape, name) shape:SetName(name) end\n"
                         "function Mark() marked = true end\n"
                         "function IsMarked() return marked == true end\n");
    EXPECT_EQ(m_scripts->CallFunction<int>("Add", 2, 3), 5);
    // The same script function works with doubles: 0.25 + 0.5 gives 0.75.
    EXPECT_DOUBLE_EQ(m_scripts->CallFunction<double>("Add", 0.25, 0.5), 0.75);
    EXPECT_EQ(m_scripts->CallFunction<std::string>("Join", std::string("level"), 7), "level7");

    CTestSquare square(2);
    EXPECT_EQ(m_scripts->CallFunction<std::string>("NameOf", &square), "square");
    // The new name shows on the C++ object, so the script received a pointer to it rather than a
    // copy.
    m_scripts->CallFunction<void>("Rename", static_cast<CTestShape*>(&square), std::string("renamed"));
    EXPECT_EQ(square.GetName(), "renamed");

    EXPECT_FALSE(m_scripts->CallFunction<bool>("IsMarked"));
    m_scripts->CallFunction("Mark");
    EXPECT_TRUE(m_scripts->CallFunction<bool>("IsMarked"));

    // Resetting marked first means a true result can only come from the bound call.
    m_scripts->RunString("marked = false");
    m_scripts->BindCallFunction("Mark")();
    EXPECT_TRUE(m_scripts->CallFunction<bool>("IsMarked"));
    EXPECT_TRUE(LoggedErrors().empty());
}

TEST_F(CScriptManagerTest, SetGlobalHandsObjectsToScripts)
{
    CTestShape shape("circle");
    m_scripts->SetGlobal("shape", &shape);
    m_scripts->SetGlobal("newName", std::string("oval"));
    m_scripts->RunString("shape:SetName(newName)");
    EXPECT_EQ(shape.GetName(), "oval");
    // Clears the global so the state stops referring to a stack object that is about to be
    // destroyed.
    m_scripts->SetGlobal("shape", luabind::object());
}

TEST_F(CScriptManagerTest, ResultThatDoesNotConvertYieldsTheDefaultWithAWarning)
{
    m_scripts->RunString("function GiveTable() return {} end");
    // A table converts to neither type, so each call yields a default-constructed value. The
    // failure goes to the log as a warning, not as a Lua error, and nothing reaches the console.
    EXPECT_EQ(m_scripts->CallFunction<std::string>("GiveTable"), "");
    EXPECT_EQ(m_scripts->CallFunction<int>("GiveTable"), 0);
    EXPECT_TRUE(LoggedErrors().empty());
    EXPECT_TRUE(m_console.empty());
    // The log is read directly because LoggedErrors only collects error rows.
    std::ifstream in(m_folder / "Log.html", std::ios::binary);
    const std::string page((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(page.find("Warning:</FONT>\n\t\t</STRONG></FONT>Failed to convert the result of script function "
                        "\"GiveTable\" to int"),
              std::string::npos)
        << page;
}

TEST_F(CScriptManagerTest, MissingFunctionIsReportedOnceAndYieldsTheDefault)
{
    EXPECT_EQ(m_scripts->CallFunction<std::string>("NoSuchFunction", 1), "");
    m_scripts->CallFunction("NoSuchFunction");
    const std::vector<std::string> errors = LoggedErrors();
    ASSERT_EQ(errors.size(), 2u);
    // Each call logs one error and shows it on the console once, so the console matches the log
    // line for line.
    EXPECT_EQ(errors[0], "attempt to call a nil value: the script defines no function \"NoSuchFunction\"");
    EXPECT_EQ(m_console, errors);
}

TEST_F(CScriptManagerTest, SyntaxErrorInAFileIsLoggedOnceAndShownTwice)
{
    const fs::path script = m_folder / "broken.lua";
    std::ofstream(script) << "value = 1\nvalue = = 2\n";
    EXPECT_FALSE(m_scripts->RunFile(script.string()));

    const std::vector<std::string> errors = LoggedErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], script.string() + ":2: unexpected symbol near '='");
    // Unlike a missing function, a syntax error reaches the console twice but is logged only once.
    EXPECT_EQ(m_console, std::vector<std::string>(2, errors[0]));

    // The state stays usable after a failed file: later runs and calls still work.
    m_scripts->RunString("afterError = 1");
    EXPECT_EQ(m_scripts->CallFunction<int>("tonumber", std::string("5")), 5);
}

TEST_F(CScriptManagerTest, MissingFileIsReported)
{
    EXPECT_FALSE(m_scripts->RunFile((m_folder / "missing.lua").string()));
    const std::vector<std::string> errors = LoggedErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("cannot open"), std::string::npos) << errors[0];
}

TEST_F(CScriptManagerTest, ScriptErrorsAreLoggedWithTheirMessages)
{
    struct SCase
    {
        const char* code;
        std::string logged;
    };
    // A table error object yields an empty message. Level 0 drops the position prefix, leaving
    // "12". A C++ exception is reported with its what() text.
    const SCase cases[] = {
        {"error('boom')", "[string \"error('boom')\"]:1: boom"},
        {"error({})", ""},
        {"error(12, 0)", "12"},
        {"FailFromCode()", "std::exception: 'Specified wrong test value'"},
    };
    for (const SCase& c : cases)
    {
        m_console.clear();
        // Deleting and restarting the log makes each case read only its own rows.
        fs::remove(m_folder / "Log.html");
        CGameLog::Instance()->Start();
        m_scripts->RunString(c.code);
        const std::vector<std::string> errors = LoggedErrors();
        ASSERT_EQ(errors.size(), 1u) << c.code;
        EXPECT_EQ(errors[0], c.logged) << c.code;
        EXPECT_EQ(m_console, std::vector<std::string>(2, c.logged)) << c.code;
    }
}

TEST_F(CScriptManagerTest, WrongArgumentTypesToABoundFunctionAreAScriptError)
{
    m_scripts->RunString("TestSquare('not a number')");
    // Scale expects an int, so a string argument reaches no overload. The failing call then yields
    // 0.
    m_scripts->RunString("function ScaleBadly() return TestShape('s'):Scale('x') end");
    EXPECT_EQ(m_scripts->CallFunction<int>("ScaleBadly"), 0);

    const std::vector<std::string> errors = LoggedErrors();
    ASSERT_EQ(errors.size(), 2u);
    for (const std::string& error : errors)
        EXPECT_NE(error.find("No matching overload found"), std::string::npos) << error;
    EXPECT_EQ(m_console.size(), 3u); // the run twice, the call once
}

TEST_F(CScriptManagerTest, LoadFileLeavesTheChunkOrNothing)
{
    const fs::path good = m_folder / "good.lua";
    std::ofstream(good) << "return 7\n";
    lua_State* L = m_scripts->GetState();
    // On success the compiled chunk is left on the stack, and the caller must pop it to pass the
    // TearDown check.
    ASSERT_TRUE(m_scripts->LoadFile(good.string()));
    EXPECT_TRUE(lua_isfunction(L, -1));
    lua_pop(L, 1);

    const fs::path bad = m_folder / "bad.lua";
    std::ofstream(bad) << "return return\n";
    EXPECT_FALSE(m_scripts->LoadFile(bad.string()));
    EXPECT_EQ(LoggedErrors().size(), 1u);
    // After a failed load nothing remains on the stack.
    EXPECT_TRUE(m_scripts->CheckStack());
}

} // namespace
