/*
 * Checks how CGameScreen keeps its play objects. CreateObject makes an object a child owned by the
 * screen and lists it both in a name map and in an ordered list. RemoveObject, DeleteObject and
 * Destroy take objects out again. Each test gets a fresh screen on the GameEntityTest manager.
 * Destroy only flags entities, and nothing is freed until manager->Update runs, so tests update
 * before checking what is left. Objects that outlive the screen must hold no pointer to it.
 */
#include "src/Screens/Level/CGameScreen.h"

#include "src/Screens/Level/PlayField/CGameObject.h"

#include "tests/game/entities/GameEntityTest.h"

#include "framework/bellwright/CAnimation.h"

#include <gtest/gtest.h>

namespace
{

using namespace game_entity_test;

// Fixture with one screen per test; tests that end the screen call DestroyScreen, so it is freed
// by the manager's update rather than deleted directly.
class GameScreenTest : public GameEntityTest
{
protected:
    void SetUp() override
    {
        GameEntityTest::SetUp();
        screen = new CGameScreen("room");
        // One update with zero elapsed time runs before any test code, so each test starts after
        // the manager's first pass over the new screen.
        manager->Update(0.0f);
    }

    CGameObject* Create(const std::string& name)
    {
        // Every object made here has the same texture and numbers: position (10, 20), then 1, an
        // angle of 90 that comes back as pi/2 radians, then 1 and 2, the last of which comes back
        // as the vertical scale.
        return screen->CreateObject(name, Bellwright::CreateAnimationByTextureName(Path("quads.bmp")), 10, 20, 1, 90, 1,
                                    2);
    }

    //! Flags the screen and its subtree destroyed; the next update deletes them.
    void DestroyScreen()
    {
        screen->Destroy();
        manager->Update(0.0f);
        // Cleared because the update above has freed the screen.
        screen = nullptr;
    }

    CGameScreen* screen = nullptr;
};

TEST_F(GameScreenTest, CreatedObjectsAreChildrenIndexedByNameAndInOrder)
{
    CGameObject* chest = Create("chest");
    CGameObject* lamp = Create("lamp");
    EXPECT_EQ(chest->GetParent(), screen);
    EXPECT_EQ(chest->GetOwner(), screen);
    // The 90 passed by Create is read back as 3.1415927 / 2, so the angle is kept in radians.
    EXPECT_FLOAT_EQ(chest->GetAngle(), 3.1415927f / 2.0f);
    EXPECT_FLOAT_EQ(chest->GetScaleY(), 2.0f);
    EXPECT_EQ(screen->GetObject("lamp"), lamp);
    EXPECT_EQ(screen->GetObjectList(), (std::list<CGameObject*>{chest, lamp}));
}

TEST_F(GameScreenTest, LookingUpAnUnknownNameAddsNoEntry)
{
    EXPECT_EQ(screen->GetObject("ghost"), nullptr);
    EXPECT_FALSE(screen->HasObject("ghost"));
    // Removing or deleting an unknown name only logs; the checks below show that neither call
    // inserted an empty map entry.
    screen->RemoveObject("ghost");
    screen->DeleteObject("ghost");
    EXPECT_TRUE(Logged("Failed to remove object \"ghost\""));
    EXPECT_TRUE(Logged("Failed to delete object \"ghost\""));
    EXPECT_TRUE(screen->GetObjectList().empty());
}

TEST_F(GameScreenTest, ASecondObjectOfANameNeverTakesTheFirstOneOutOfTheMap)
{
    CGameObject* first = Create("coin");
    CGameObject* second = Create("coin");
    EXPECT_EQ(screen->GetObject("coin"), first) << "the name keeps pointing at the first object";
    EXPECT_EQ(screen->GetObjectList().size(), 2u) << "both are hit-tested";

    manager->Update(0.0f);
    // Destroy only flags the second coin; the update after it deletes it, and only the list loses
    // an object while the name still maps to the first.
    second->Destroy();
    manager->Update(0.0f);
    EXPECT_EQ(screen->GetObject("coin"), first) << "deleting the second leaves the first one's entry";
    EXPECT_EQ(screen->GetObjectList(), (std::list<CGameObject*>{first}));

    // A null pointer is refused with a log line instead of being listed.
    screen->RegisterObject(nullptr);
    EXPECT_TRUE(Logged("no object given"));
}

TEST_F(GameScreenTest, RemovedObjectsOutliveTheScreenWithoutPointingAtIt)
{
    CGameObject* kept = Create("kept");
    // RemoveObject detaches fully: no parent, no owner, so kept is no longer freed with the
    // screen.
    screen->RemoveObject("kept");
    EXPECT_FALSE(screen->HasObject("kept"));
    EXPECT_EQ(kept->GetParent(), nullptr);
    EXPECT_EQ(kept->GetOwner(), nullptr) << "nothing left to leave";
    // A new object of the same name now belongs to the screen and dies with it, while kept stays
    // alive past DestroyScreen.
    Create("kept");
    DestroyScreen();
    kept->Destroy();
    manager->Update(0.0f); // deleting it must not reach the freed screen (the sanitizer watches)
}

TEST_F(GameScreenTest, DeletedObjectsLeaveAtOnceAndTheTreeOnTheNextUpdate)
{
    CGameObject* lamp = Create("lamp");
    // DeleteObject takes the object out of the map and the list at once and flags it dead; it
    // stays a child until the next update.
    screen->DeleteObject("lamp");
    EXPECT_FALSE(screen->HasObject("lamp"));
    EXPECT_TRUE(screen->GetObjectList().empty());
    EXPECT_FALSE(lamp->IsAlive());
    manager->Update(0.0f);
    EXPECT_TRUE(screen->GetChildren().empty());
}

// The level lists the play field's objects and the inventory its tools: one object, several screens.
TEST_F(GameScreenTest, AnObjectListedByScreensAnyNumberOfTimesLeavesEveryListWhenDeleted)
{
    auto* other = new CGameScreen("other");
    auto* lamp = new CGameObject("lamp", nullptr, 0, 0, 0, 0, 1, 1);
    manager->Add(lamp);
    // lamp has no parent; only these registrations tie it to the screens: twice to screen, under
    // two names because of SetName, and once to other.
    screen->RegisterObject(lamp);
    other->RegisterObject(lamp);
    lamp->SetName("renamed");
    screen->RegisterObject(lamp);
    manager->Update(0.0f);

    // One Destroy must clear every registration of it, under both names and in both screens.
    lamp->Destroy();
    manager->Update(0.0f);
    for (const CGameScreen* listing : {screen, other})
    {
        EXPECT_TRUE(listing->GetObjectList().empty());
        EXPECT_FALSE(listing->HasObject("lamp"));
        EXPECT_FALSE(listing->HasObject("renamed"));
    }
    // other is no child of screen, so it is destroyed on its own and is freed by the update inside
    // DestroyScreen.
    other->Destroy();
    DestroyScreen();
}

TEST_F(GameScreenTest, DestroyingTheScreenLeavesNoObjectOwnedByIt)
{
    // Owned and listed, but not a child: it outlives the screen and must not keep pointing at it.
    CGameObject* listedOnly = new CGameObject("listed", nullptr, 0, 0, 0, 0, 1, 1);
    // Registered and owned but never a child, listedOnly survives the screen; destroying the
    // screen must clear its owner.
    screen->RegisterObject(listedOnly);
    listedOnly->SetOwner(screen);
    Create("owned");
    DestroyScreen();
    EXPECT_EQ(listedOnly->GetOwner(), nullptr);
    listedOnly->Destroy();
    manager->Update(0.0f);
}

TEST_F(GameScreenTest, ScriptsReachTheObjectMapThroughTheScreensMethods)
{
    lua_State* L = Bellwright::CScriptManager::Instance()->GetState();
    luabind::globals(L)["T"] = luabind::newtable(L);
    // The screen is handed to Lua in the table T, so the script calls the bound methods on the
    // same C++ object.
    luabind::globals(L)["T"]["screen"] = screen;
    Run("T.lamp = T.screen:CreateObject('lamp', CreateAnimationByTextureName('" + Path("quads.bmp") +
        "'), 5, 6, 1, 0, 1, 1)\n"
        "T.same = T.screen:GetObject('lamp') == T.lamp\n"
        "T.none = T.screen:GetObject('ghost')\n"
        "T.has = T.screen:HasObject('lamp')\n"
        "T.screen:RemoveObject('lamp')\n"
        "T.hasAfter = T.screen:HasObject('lamp')\n"
        "collectgarbage()\n");
    EXPECT_TRUE(Get<bool>("same"));
    EXPECT_TRUE(IsNil("none"));
    EXPECT_TRUE(Get<bool>("has"));
    EXPECT_FALSE(Get<bool>("hasAfter"));
    // T.lamp is read back as a C++ pointer; the animation the script created must still be there
    // after the collectgarbage above.
    CGameObject* lamp = Get<CGameObject*>("lamp");
    ASSERT_NE(lamp->GetAnimation(), nullptr) << "the object keeps the animation the script handed over";
    EXPECT_FLOAT_EQ(lamp->GetAnimation()->GetWidth(), 64.0f);
    // After RemoveObject the screen no longer frees the lamp, so the test destroys it itself.
    lamp->Destroy();
}

} // namespace
