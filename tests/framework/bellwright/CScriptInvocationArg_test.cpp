/*
 * Tests CScriptInvocationArg, an action that calls a Lua function by name with a control as its
 * argument. In the object form the function is called as a method of a script object. Script
 * errors go to a game log in a per-process temp folder, and LoggedErrorCount counts them in the
 * log page. SetUp defines the Lua functions the tests call, and TearDown checks that the Lua stack
 * is left empty. Two tests use the global holder s_heldAction and the ReplaceHeldAction binding to
 * see how long an action lives when its own script replaces it.
 */
#include "framework/bellwright/CScriptInvocationArg.h"

#include "framework/services/CGameLog.h"
#include "framework/services/ScriptBinding.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <unistd.h>

namespace
{

namespace fs = std::filesystem;
using Bellwright::CInvocationArg;
using Bellwright::CPointer;
using Bellwright::CScriptInvocationArg;
using Bellwright::CScriptManager;

class CTestControl : public Bellwright::CRefCounter
{
public:
    explicit CTestControl(const std::string& name) : m_name(name) {}
    const std::string& GetName() const { return m_name; }

private:
    std::string m_name;
};

using Action = CInvocationArg<CTestControl*>;
using ScriptAction = CScriptInvocationArg<CTestControl*>;

//! Counts deletions, so tests see when a holder frees it.
class CCountedScriptAction : public ScriptAction
{
public:
    using ScriptAction::ScriptAction;
    ~CCountedScriptAction() override { ++s_deletions; }
    // A static counter shared by all instances; each test that reads it resets it to 0 first.
    static int s_deletions;
};
int CCountedScriptAction::s_deletions = 0;

// The holder a control would be: the script replaces the action from inside it.
CPointer<Action> s_heldAction;
// This is -1 until ReplaceHeldAction runs.
int s_deletionsSeenDuringCall = -1;

// Replaces the held action from inside its own script call and records the deletions counted at
// that moment. The test expects 0, so the action that is running must not be freed before its call
// returns.
void ReplaceHeldAction()
{
    s_heldAction = new ScriptAction("OnOther");
    s_deletionsSeenDuringCall = CCountedScriptAction::s_deletions;
}

// Registers TestControl with only GetName exposed, and ReplaceHeldAction as a free function that
// scripts can call.
bool RegisterTestControl()
{
    luabind::module(
        CScriptManager::Instance()
            ->GetState())[luabind::class_<CTestControl>("TestControl").def("GetName", &CTestControl::GetName),
                          luabind::def("ReplaceHeldAction", &ReplaceHeldAction)];
    return true;
}
const bool s_registered = Bellwright::AddScriptBinding(&RegisterTestControl);

class CScriptInvocationArgTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The folder name includes the process id, and the folder is emptied and recreated, so
        // each run starts with a new log.
        m_folder = fs::temp_directory_path() / ("invocation_test_" + std::to_string(::getpid()));
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
        CGameLog::Instance()->SetMachineDescriber([] { return SMachineDescription(); });
        // The log is written into the temp folder so that LoggedErrorCount can read it back.
        CGameLog::Instance()->SetFileName((m_folder / "Log.html").string());
        CGameLog::Instance()->Start();
        m_scripts = CScriptManager::Instance();
        // The first script error creates the console, which asks the scripts for their commands.
        m_scripts->RunString("function RegisterConsoleCommands() end\n"
                             "calls = 0\n"
                             "function OnAction(control) calls = calls + 1; lastName = control:GetName() end\n"
                             "handler = {}\n"
                             "function handler:OnClick(control) self.seen = control:GetName(); seenSelf = self end\n");
    }

    void TearDown() override
    {
        // Each invocation must leave the Lua stack as it found it.
        EXPECT_EQ(lua_gettop(m_scripts->GetState()), 0);
        fs::remove_all(m_folder);
    }

    luabind::object Global(const char* name) const { return luabind::globals(m_scripts->GetState())[name]; }

    std::size_t LoggedErrorCount() const
    {
        const std::string page = test_support::ReadFile(m_folder / "Log.html");
        std::size_t count = 0;
        // The search restarts one character after each hit, so each occurrence of "Lua error: " is
        // counted once.
        for (std::size_t at = page.find("Lua error: "); at != std::string::npos; at = page.find("Lua error: ", at + 1))
            ++count;
        return count;
    }

    fs::path m_folder;
    CScriptManager* m_scripts = nullptr;
    // Every invocation passes this control, so the scripts read the name "play".
    CTestControl m_control{"play"};
};

TEST_F(CScriptInvocationArgTest, GlobalFormCallsTheNamedFunctionWithTheArgument)
{
    // The global form with no script object calls OnAction(control). Two invokes make calls 2, and
    // the action reports no target.
    CPointer<Action> action(new ScriptAction("OnAction"));
    action->Invoke(&m_control);
    action->Invoke(&m_control);
    EXPECT_EQ(luabind::object_cast<int>(Global("calls")), 2);
    EXPECT_EQ(luabind::object_cast<std::string>(Global("lastName")), "play");
    EXPECT_EQ(action->GetTarget(), nullptr);
}

TEST_F(CScriptInvocationArgTest, ObjectFormCallsTheObjectsFunctionAsAMethod)
{
    // The object form calls handler:OnClick(control), so self is the handler table itself.
    CPointer<Action> action(new ScriptAction("OnClick", Global("handler")));
    action->Invoke(&m_control);
    EXPECT_EQ(luabind::object_cast<std::string>(Global("handler")["seen"]), "play");
    EXPECT_TRUE(Global("seenSelf") == Global("handler"));
}

TEST_F(CScriptInvocationArgTest, ObjectFormWithNilObjectCallsTheGlobalFunction)
{
    // noSuchTable is nil, so the invocation falls back to the global OnAction.
    CPointer<Action> action(new ScriptAction("OnAction", Global("noSuchTable")));
    action->Invoke(&m_control);
    EXPECT_EQ(luabind::object_cast<int>(Global("calls")), 1);
}

// A missing global, an empty name and a missing method each log one error per invocation, so the
// four invocations give 4 errors. OnAction is never called.
TEST_F(CScriptInvocationArgTest, MissingFunctionLogsOneErrorPerInvocation)
{
    CPointer<Action> global(new ScriptAction("NoSuchFunction"));
    CPointer<Action> empty(new ScriptAction(""));
    CPointer<Action> method(new ScriptAction("NoSuchMethod", Global("handler")));
    global->Invoke(&m_control);
    global->Invoke(&m_control);
    empty->Invoke(&m_control);
    method->Invoke(&m_control);
    EXPECT_EQ(LoggedErrorCount(), 4u);
    EXPECT_EQ(luabind::object_cast<int>(Global("calls")), 0);
}

// A number or a boolean cannot be indexed for OnClick. Each invocation logs one error instead,
// giving 2 in total.
TEST_F(CScriptInvocationArgTest, AnObjectThatCannotBeIndexedIsAScriptErrorOnly)
{
    m_scripts->RunString("number, yes = 7, true");
    for (const char* object : {"number", "yes"})
    {
        CPointer<Action> action(new ScriptAction("OnClick", Global(object)));
        action->Invoke(&m_control);
    }
    EXPECT_EQ(LoggedErrorCount(), 2u);
    EXPECT_EQ(luabind::object_cast<int>(Global("calls")), 0);
}

// kept is a weak-valued table, so its entry survives a collection only while the action holds a
// reference. Once the action is deleted, the next collection clears the entry to nil.
TEST_F(CScriptInvocationArgTest, DeletingTheInvocationReleasesTheScriptObject)
{
    m_scripts->RunString("kept = setmetatable({}, { __mode = 'v' })\n"
                         "kept[1] = { OnClick = function(self, control) end }\n");
    auto* action = new ScriptAction("OnClick", Global("kept")[1]);
    m_scripts->RunString("collectgarbage('collect')");
    EXPECT_TRUE(Global("kept")[1] != luabind::object());
    delete action;
    m_scripts->RunString("collectgarbage('collect')");
    EXPECT_EQ(luabind::type(Global("kept")[1]), LUA_TNIL);
}

// The call replaces the held action, so the old one's count falls to zero during the call. It is
// deleted only once the call returns: 0 deletions are seen inside the call and 1 after it.
TEST_F(CScriptInvocationArgTest, ActionReplacedByItsOwnScriptLivesUntilTheCallReturns)
{
    m_scripts->RunString("function ReplaceMe(control) ReplaceHeldAction() end");
    CCountedScriptAction::s_deletions = 0;
    s_heldAction = new CCountedScriptAction("ReplaceMe");
    s_heldAction->Invoke(&m_control);
    EXPECT_EQ(s_deletionsSeenDuringCall, 0);
    EXPECT_EQ(CCountedScriptAction::s_deletions, 1);
    // Frees the replacement action before the next test.
    s_heldAction = nullptr;
}

// A stack-owned action with a count of 0 is not deleted by its own call. It is destroyed exactly
// once, at the end of its scope.
TEST_F(CScriptInvocationArgTest, ActionOwnedOutrightSurvivesItsCall)
{
    CCountedScriptAction::s_deletions = 0;
    {
        CCountedScriptAction action("OnAction");
        action.Invoke(&m_control);
        EXPECT_EQ(CCountedScriptAction::s_deletions, 0);
        EXPECT_EQ(action.GetRefCount(), 0);
    }
    EXPECT_EQ(CCountedScriptAction::s_deletions, 1);
}

} // namespace
