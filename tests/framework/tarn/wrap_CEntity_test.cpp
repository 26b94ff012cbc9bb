/*
 * Checks CEntity's Lua bindings through luabind: the fixture adds two joined probes, puts them
 * into Lua as the globals parent and child, and reads Lua results back through Number. The tests
 * cover position, angle, scale, opacity and layer across a parent and child, visibility, pausing,
 * destruction, bad arguments, and calls that reach entities already deleted by the manager's
 * update. Errors are checked in the game log text read through Log.
 */
#include "framework/tarn/CEntity.h"

#include "framework/services/ScriptBinding.h"
#include "tests/framework/tarn/EntityTestFixture.h"
#include "engine/oakVector.h"

#include <gtest/gtest.h>

namespace
{

using Bellwright::CScriptManager;
using entity_test::EntityTest;
using TarnFramework::CEntity;

// The game shell binds the vector class; these tests need it for "GetPos".
void RegisterTestVector()
{
    lua_State* L = CScriptManager::Instance()->GetState();
    // Exposes x and y read-write, so a script can index the object GetPos returns.
    luabind::module(
        L)[luabind::class_<oakVector>("Vector").def_readwrite("x", &oakVector::x).def_readwrite("y", &oakVector::y)];
}
// Registration runs during static initialization, before any test; the flag is otherwise unused.
const bool s_vectorRegistered = Bellwright::AddScriptBinding(&RegisterTestVector);

class ScriptEntityTest : public EntityTest
{
protected:
    void SetUp() override
    {
        EntityTest::SetUp();
        parent = AddJoined("parent");
        child = AddJoined("child");
        // Each probe is passed as a CEntity pointer, so Lua sees it through CEntity's bindings.
        scripts = CScriptManager::Instance();
        scripts->SetGlobal("parent", static_cast<CEntity*>(parent));
        scripts->SetGlobal("child", static_cast<CEntity*>(child));
    }

    void TearDown() override
    {
        // Clearing the globals and collecting garbage drops Lua's references before EntityTest's
        // teardown.
        scripts->RunString("parent = nil child = nil collectgarbage()");
        EntityTest::TearDown();
    }

    float Number(const std::string& expression)
    {
        // The expression's value goes through the global result; object_cast throws if it is not a
        // number, so boolean checks are written as "and 1 or 0".
        scripts->RunString("result = " + expression);
        lua_State* L = scripts->GetState();
        return luabind::object_cast<float>(luabind::globals(L)["result"]);
    }

    CEntity* parent = nullptr;
    CEntity* child = nullptr;
    CScriptManager* scripts = nullptr;
};

TEST_F(ScriptEntityTest, ScriptsMoveTurnScaleAndFadeEntities)
{
    scripts->RunString("parent:SetXY(100, 100)\n"
                       "parent:SetScale(2)\n"
                       "child:AttachTo(parent)\n"
                       "child:SetX(10)\n"
                       "child:SetY(5)\n"
                       "child:SetAngle(0.5)\n"
                       "child:SetOpacity(0.25)\n"
                       "child:SetZ(3)\n"
                       "child:SetLayer(4)\n"
                       "child:SetScaleX(3)\n");
    EXPECT_EQ(child->GetParent(), parent);
    // Parent at 100, 100 with scale 2, child at 10, 5: screen X is 100 + 2 * 10 = 120 and screen Y
    // is 100 + 2 * 5 = 110.
    EXPECT_EQ(Number("child:GetScrX()"), 120.0f);
    EXPECT_EQ(Number("child:GetScrY()"), 110.0f);
    EXPECT_EQ(Number("child:GetX() + child:GetY()"), 15.0f);
    EXPECT_EQ(Number("child:GetPos().x + child:GetPosition().y"), 15.0f);
    EXPECT_EQ(Number("child:GetAngle()"), 0.5f);
    EXPECT_EQ(Number("child:GetOpacity()"), 0.25f);
    EXPECT_EQ(Number("child:GetScrOpacity()"), 0.25f);
    EXPECT_EQ(Number("child:GetScrZ()"), 3.0f);
    EXPECT_EQ(Number("child:GetLayer()"), 4.0f);
    EXPECT_EQ(Number("child:GetScale()"), 3.0f);
    // SetScaleX(3) leaves the Y scale at 1, so 3 * 10 + 1 = 31; GetScale returned the X scale.
    EXPECT_EQ(Number("child:GetScaleX() * 10 + child:GetScaleY()"), 31.0f);

    scripts->RunString("child:SetScrXY(140, 130) child:SetScrX(150) child:SetScrY(120)");
    // Screen positions are converted back through the parent: (150 - 100) / 2 = 25 and (120 - 100)
    // / 2 = 10, with the later SetScrX and SetScrY overriding SetScrXY.
    EXPECT_EQ(child->GetX(), 25.0f);
    EXPECT_EQ(child->GetY(), 10.0f);
    scripts->RunString("child:SetScaleY(2) child:SetScale(1) parent:SetName('p')");
    // SetScale(1) resets the Y scale set just before it.
    EXPECT_EQ(child->GetScaleY(), 1.0f);
    EXPECT_EQ(parent->GetName(), "p");
    EXPECT_EQ(Number("child:GetParent():GetScrX()"), 100.0f);
    EXPECT_EQ(Number("(parent:GetParent() == nil) and 1 or 0"), 1.0f);
    EXPECT_EQ(Number("(child:GetName() == 'child') and 1 or 0"), 1.0f);
}

TEST_F(ScriptEntityTest, ScriptsShowHidePauseAndDestroyEntities)
{
    scripts->RunString("child:AttachTo(parent) parent:Hide()");
    // Hiding the parent hides the attached child.
    EXPECT_TRUE(child->IsHidden());
    EXPECT_EQ(Number("child:IsHidden() and 1 or 0"), 1.0f);
    scripts->RunString("parent:Show() child:SetVisible(false)");
    EXPECT_EQ(Number("child:IsVisible() and 1 or 0"), 0.0f);
    scripts->RunString("parent:Stop()");
    // Stopping the parent pauses the child.
    EXPECT_EQ(Number("child:IsPaused() and 1 or 0"), 1.0f);
    scripts->RunString("parent:Go() child:SetActive(false)");
    EXPECT_TRUE(child->IsPaused() == false);
    scripts->RunString("child:Detach()");
    EXPECT_EQ(child->GetParent(), nullptr);
    scripts->RunString("child:AttachTo(parent) parent:DestroyEffectors()");
    // DestroyEffectors leaves child entities alive; DestroyChildren then kills them.
    EXPECT_TRUE(child->IsAlive());
    scripts->RunString("parent:DestroyChildren()");
    EXPECT_FALSE(child->IsAlive());
    scripts->RunString("parent:Destroy()");
    EXPECT_FALSE(parent->IsAlive());
}

TEST_F(ScriptEntityTest, NilAndWrongArgumentsAreScriptErrorsOrIgnoredNeverACrash)
{
    scripts->RunString("child:AttachTo(nil)");
    // A nil parent is ignored without an error.
    EXPECT_EQ(child->GetParent(), nullptr);
    scripts->RunString("child:AttachTo('parent')");
    scripts->RunString("child:SetX('far')");
    scripts->RunString("child:SetXY(1)");
    scripts->RunString("child:AttachTo(child)");
    EXPECT_EQ(child->GetParent(), nullptr);
    // None of the bad calls moved the child or attached it.
    EXPECT_EQ(child->GetX(), 0.0f);
    const std::string log = Log();
    EXPECT_NE(log.find("Lua error: "), std::string::npos);
    // Attaching an entity to itself fails with a log row naming both entities.
    EXPECT_NE(log.find("Failed to attach entity \"child\" to \"child\""), std::string::npos);
}

TEST_F(ScriptEntityTest, ACallThatReachesADeletedEntityIsAScriptErrorNamingTheCall)
{
    struct SCase
    {
        const char* keep;    //!< run while the entities live; keeps what the script will use later
        const char* use;     //!< run after "doomed" (and its subtree) has been destroyed and deleted
        const char* message; //!< in the error row
    };
    // The error names the failing call and the argument position; in AttachTo, argument 1 is
    // parent itself, so the deleted entity is argument 2.
    const SCase cases[] = {
        {"kept = doomed", "kept:SetX(1)", "SetX: argument 1 is an object that has been deleted"},
        {"kept = doomed", "result = kept:GetX()", "GetX: argument 1 is an object that has been deleted"},
        {"kept = doomed", "kept:Destroy()", "Destroy: argument 1 is an object that has been deleted"},
        {"kept = doomed", "parent:AttachTo(kept)", "AttachTo: argument 2 is an object that has been deleted"},
        {"leaf:AttachTo(doomed) kept = leaf:GetParent()", "kept:SetName('x')",
         "SetName: argument 1 is an object that has been deleted"},
        {"leaf:AttachTo(doomed) kept = leaf", "kept:DestroyChildren()",
         "DestroyChildren: argument 1 is an object that has been deleted"},
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.use);
        // A fresh doomed and leaf are added on each pass.
        scripts->SetGlobal("doomed", static_cast<CEntity*>(AddJoined("doomed")));
        scripts->SetGlobal("leaf", static_cast<CEntity*>(AddJoined("leaf")));
        scripts->RunString(test.keep);
        // Dropping the globals leaves kept as the only Lua reference, and the update then deletes
        // the destroyed entities.
        scripts->RunString("doomed:Destroy() doomed = nil leaf = nil");
        manager->Update(0.0f);
        scripts->RunString(test.use);
        const std::string log = Log();
        // RunString names its chunk after the script text, so each case's row is distinct within
        // the growing log.
        const std::string row = std::string("Lua error: [string \"") + test.use + "\"]:1: " + test.message;
        EXPECT_NE(log.find(row), std::string::npos) << row << "\n" << log;
        // After the error, scripts still run and parent still responds; its X is reset for the
        // next case.
        scripts->RunString("kept = nil parent:SetX(7)");
        EXPECT_EQ(parent->GetX(), 7.0f);
        parent->SetX(0.0f);
    }
}

TEST_F(ScriptEntityTest, ADeletedEntityDoesNotConvertForCpp)
{
    scripts->RunString("kept = child");
    scripts->RunString("child:Destroy()");
    manager->Update(0.0f);
    lua_State* L = scripts->GetState();
    const int top = lua_gettop(L);
    // A deleted entity does not convert to a C++ pointer: the nothrow cast yields nothing and the
    // throwing cast raises cast_failed.
    EXPECT_FALSE(luabind::object_cast_nothrow<CEntity*>(luabind::globals(L)["kept"]));
    EXPECT_THROW(luabind::object_cast<CEntity*>(luabind::globals(L)["kept"]), luabind::cast_failed);
    // The failed casts must leave nothing on the Lua stack.
    EXPECT_EQ(lua_gettop(L), top);
    scripts->RunString("kept = nil");
}

} // namespace
