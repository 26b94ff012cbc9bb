#include "tests/src/Screens/Level/LevelTestSupport.h"

#include "framework/bellwright/CAnimation.h"
#include "game/entities/CParticleSystemEntity.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

// The demo's first level, played headless through the real program and its data.

namespace
{

using namespace level_test;

class AtticLevelTest : public AtticTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(AtticTest::SetUp());
        objects = ObjectsToFind(game, "AtticLayout");
        ASSERT_EQ(game.RunLua(JournalCallbacks()), "");
    }

    const SObject& Object(const std::string& name) const
    {
        for (const SObject& object : objects)
        {
            if (object.name == name)
                return object;
        }
        ADD_FAILURE() << "no object " << name;
        return objects.front();
    }

    //! The object of that name that the play field holds; null when it holds none.
    CGameObject* FieldObject(const std::string& name)
    {
        CGameObject* found = nullptr;
        game.OnGameThread(
            [&]
            {
                CPlayField* field = level->GetPlayField();
                found = field->HasObject(name) ? field->GetObject(name) : nullptr;
            });
        return found;
    }

    //! The play field's own search for the object under a point.
    std::function<CGameObject*(const oakVector&)> PlayFieldSearch()
    {
        CPlayField* field = nullptr;
        game.OnGameThread([&] { field = level->GetPlayField(); });
        return [field](const oakVector& p) { return field->FindObjectByPos(p); };
    }

    //! The play field's object under the mouse, as its last frame found it.
    std::function<CGameObject*()> FieldUnderMouse()
    {
        CPlayField* field = nullptr;
        game.OnGameThread([&] { field = level->GetPlayField(); });
        return [field] { return field->GetObjectUnderMouse(); };
    }

    //! Clicks the object (press in one frame, release in the next) and runs both frames.
    void ClickOn(const SObject& object)
    {
        game.Click(object.opaqueX, object.opaqueY);
        ASSERT_TRUE(game.Step(2));
    }

    std::vector<SObject> objects;
};

TEST_F(AtticLevelTest, TheLevelHoldsItsObjectsAndTasksAndDrawsTheAttic)
{
    EXPECT_EQ(objects.size(), 14u);
    game.OnGameThread(
        [&]
        {
            EXPECT_EQ(level->GetName(), "Attic");
            EXPECT_EQ(level->GetNTasks(), 6);
            EXPECT_EQ(level->GetPlayField()->GetName(), "data\\Scripts\\levels\\attic.lua");
            const CTask* coins = level->GetTask("coin_2");
            ASSERT_NE(coins, nullptr);
            EXPECT_EQ(coins->GetTextPlural(), "ATTIC_COINS");
            EXPECT_EQ(coins->GetNumberOfObjects(), 3u);
            EXPECT_FALSE(level->IsTaskObject("crank")) << "a tool";
            EXPECT_TRUE(level->IsTaskObject("ring")) << "hidden in the music box until the tool puzzle opens it";
        });
    EXPECT_EQ(game.EvalLua("play_field == CurrentLevel.field"), "true");
    // The attic fills the play field above the panel.
    EXPECT_GT(game.CountPixelsNotOf(0xFF000000, 0, 0, 1024, 600), 1024 * 600 * 9 / 10);
    EXPECT_EQ(Log().find("Lua error"), std::string::npos) << Log();
}

TEST_F(AtticLevelTest, HitTestsFollowThePixelsOfThePictures)
{
    const SObject& key = Object("key");
    ASSERT_GE(key.clearX, 0) << "the key's picture has transparent corners";
    CGameObject* keyObject = FieldObject("key");
    game.OnGameThread(
        [&]
        {
            CPlayField* field = level->GetPlayField();
            EXPECT_EQ(field->FindObjectByPos(oakVector(key.opaqueX, key.opaqueY)), keyObject);
            EXPECT_EQ(field->FindObjectByPos(oakVector(key.clearX, key.clearY)), nullptr)
                << "a transparent texel finds nothing, not even the ignored background beneath";
            for (const SObject& object : objects)
            {
                const CGameObject* found = field->FindObjectByPos(oakVector(object.opaqueX, object.opaqueY));
                EXPECT_TRUE(found && found->GetName() == object.name) << object.name;
            }
        });
    game.Click(key.clearX, key.clearY);
    ASSERT_TRUE(game.Step(2));
    EXPECT_EQ(TakeJournal(game), "OnObjectMouseUp:nil");
    EXPECT_NE(FieldObject("key"), nullptr) << "nothing was found";
}

TEST_F(AtticLevelTest, TheCrankAnswersWhereverItIsSeenInTheSceneAndInTheInventory)
{
    CGameObject* crank = FieldObject("crank");
    ASSERT_NE(crank, nullptr);
    // The lowest of the pixels seen: the end of the shaft, as far from the handle at the top as the crank goes.
    const auto shaftEnd = [](const std::vector<SScreenPoint>& points)
    {
        return *std::max_element(points.begin(), points.end(),
                                 [](const SScreenPoint& a, const SScreenPoint& b) { return a.y < b.y; });
    };
    const std::vector<SScreenPoint> inScene = SeenPixels(game, crank);
    ASSERT_FALSE(inScene.empty());
    const std::vector<SScreenPoint> missedInScene = PointsMissing(game, crank, inScene, PlayFieldSearch());
    EXPECT_TRUE(missedInScene.empty()) << "in the scene the crank does not answer at " << missedInScene.size() << " of "
                                       << inScene.size() << " pixels where it is seen";
    const std::vector<SScreenPoint> missedByTheMouse = PointsMissedByTheMouse(game, crank, inScene, FieldUnderMouse());
    EXPECT_TRUE(missedByTheMouse.empty())
        << "the mouse on the crank does not find it at " << missedByTheMouse.size() << " points";
    const SScreenPoint click = shaftEnd(inScene);
    game.MoveMouse(click.x, click.y);
    ASSERT_TRUE(game.Step());
    game.Click(click.x, click.y);
    ASSERT_TRUE(game.Step(2 + 40));
    game.OnGameThread([&] { EXPECT_TRUE(level->GetInventory()->IsTool("crank")) << "picked up at its shaft"; });

    CInventory* inventory = nullptr;
    game.OnGameThread([&] { inventory = level->GetInventory(); });
    const std::vector<SScreenPoint> inInventory = SeenPixels(game, crank);
    ASSERT_FALSE(inInventory.empty());
    const std::vector<SScreenPoint> missed =
        PointsMissing(game, crank, inInventory,
                      [inventory](const oakVector& p) { return FindGameObjectAt(p, inventory->GetObjectList(), {}); });
    EXPECT_TRUE(missed.empty()) << "in the inventory the crank does not answer at " << missed.size() << " of "
                                << inInventory.size() << " pixels where it is seen";
    const std::vector<SScreenPoint> missedInTheWell =
        PointsMissedByTheMouse(game, crank, inInventory, [inventory] { return inventory->GetObjectUnderMouse(); });
    EXPECT_TRUE(missedInTheWell.empty()) << "the mouse on the crank in the inventory does not find it at "
                                         << missedInTheWell.size() << " points";
    const SScreenPoint take = shaftEnd(inInventory);
    game.MoveMouse(take.x, take.y);
    ASSERT_TRUE(game.Step());
    game.Click(take.x, take.y);
    ASSERT_TRUE(game.Step(2));
    EXPECT_EQ(game.EvalLua("play_field:GetTool()"), "crank") << "taken from the inventory at its shaft";
}

// Texels of the crank's picture on the side of its shaft that has no shadow, three texels beside the thin shaft it
// once had (along the middle of the shaft and along its arm): a player who aims a little off still takes it.
TEST_F(AtticLevelTest, AClickAFewPixelsBesideTheShaftTakesTheCrank)
{
    CGameObject* crank = FieldObject("crank");
    ASSERT_NE(crank, nullptr);
    // The screen pixel that shows the texel, as the crank stands now.
    const auto pixelOfTexel = [&](int texelX, int texelY)
    {
        SScreenPoint point;
        game.OnGameThread(
            [&]
            {
                float hotX = 0.0f;
                float hotY = 0.0f;
                crank->GetAnimation()->GetHotSpot(&hotX, &hotY);
                point.x = static_cast<int>(
                    std::floor(crank->GetScrX() + (static_cast<float>(texelX) + 0.5f - hotX) * crank->GetScrScaleX()));
                point.y = static_cast<int>(
                    std::floor(crank->GetScrY() + (static_cast<float>(texelY) + 0.5f - hotY) * crank->GetScrScaleY()));
            });
        return point;
    };
    const SScreenPoint besideTheMiddle[] = {{35, 30}, {33, 33}, {30, 37}};
    const SScreenPoint besideTheArm[] = {{18, 46}, {21, 46}};
    std::vector<SScreenPoint> inScene;
    for (const SScreenPoint& texel : besideTheMiddle)
        inScene.push_back(pixelOfTexel(texel.x, texel.y));
    for (const SScreenPoint& texel : besideTheArm)
        inScene.push_back(pixelOfTexel(texel.x, texel.y));
    const std::vector<SScreenPoint> missed = PointsMissing(game, crank, inScene, PlayFieldSearch());
    EXPECT_TRUE(missed.empty()) << "the crank does not answer at " << missed.size() << " of " << inScene.size()
                                << " points beside its shaft";
    game.MoveMouse(inScene[0].x, inScene[0].y);
    ASSERT_TRUE(game.Step());
    game.Click(inScene[0].x, inScene[0].y);
    ASSERT_TRUE(game.Step(2 + 40));
    CInventory* inventory = nullptr;
    game.OnGameThread([&] { inventory = level->GetInventory(); });
    game.OnGameThread([&] { EXPECT_TRUE(inventory->IsTool("crank")) << "picked up beside its shaft"; });

    // Drawn smaller in the inventory, where this texel lies two pixels beside the thin shaft.
    const SScreenPoint take = pixelOfTexel(32, 34);
    game.MoveMouse(take.x, take.y);
    ASSERT_TRUE(game.Step());
    game.OnGameThread([&] { EXPECT_EQ(inventory->GetObjectUnderMouse(), crank); });
    game.Click(take.x, take.y);
    ASSERT_TRUE(game.Step(2));
    EXPECT_EQ(game.EvalLua("play_field:GetTool()"), "crank") << "taken from the inventory beside its shaft";
}

TEST_F(AtticLevelTest, WhatEachTaskNamesIsWhatLooksLikeIt)
{
    const std::map<std::string, std::set<std::string>> tasks = {
        {"ATTIC_COIN", {"coin_1", "coin_2", "coin_3"}},
        {"ATTIC_DESK_THING", {"quill", "ink_bottle", "letter", "papers"}},
        {"ATTIC_CLOCKWORK", {"pocket_watch", "gear", "mouse_toy"}},
        {"ATTIC_KEEPSAKE", {"key", "teacup", "ring"}},
        {"ATTIC_CANDLE", {"candle"}},
        {"ATTIC_SPECTACLES", {"spectacles"}},
    };
    game.OnGameThread(
        [&]
        {
            EXPECT_EQ(level->GetNTasks(), static_cast<int>(tasks.size()));
            for (const auto& [key, names] : tasks)
            {
                for (const std::string& name : names)
                {
                    EXPECT_TRUE(level->GetPlayField()->HasObject(name)) << name;
                    ASSERT_TRUE(level->IsTaskObject(name)) << name;
                    EXPECT_EQ(level->GetTask(name)->GetTextSingular(), key) << name;
                    EXPECT_EQ(level->GetTask(name)->GetNumberOfObjects(), names.size()) << key;
                }
            }
        });

    // The wall where the brass gear to find hangs, right of the painting and above the trunk: the background
    // shows no brass there, so the gear to find is the one gold gear on the wall.
    const platform::Image background = ReadPicture("data/Textures/levels/attic/background.png");
    int brass = 0;
    for (int y = 140; y < 330; ++y)
    {
        for (int x = 780; x < background.width; ++x)
        {
            const DWORD pixel = background.pixels[static_cast<std::size_t>(y * background.width + x)];
            brass += GETR(pixel) >= 140 && GETG(pixel) >= 95 && GETR(pixel) >= GETB(pixel) + 70 ? 1 : 0;
        }
    }
    EXPECT_EQ(brass, 0) << "brass pixels on the wall beside the gear to find";
}

TEST_F(AtticLevelTest, OneClickFindsTheKeyWhichPulsesFliesToThePanelFadesAndGoes)
{
    const SObject& key = Object("key");
    CGameObject* keyObject = FieldObject("key");
    ASSERT_NE(keyObject, nullptr);
    // The key's own pixel, read while the game's cursor is drawn elsewhere.
    const DWORD keyPixel = game.Pixel(key.opaqueX, key.opaqueY);
    game.MoveMouse(key.opaqueX, key.opaqueY);
    ASSERT_TRUE(game.Step());
    EXPECT_EQ(TakeJournal(game), "OnObjectMouseEnter:key OnObjectMouseEnter:key") << "arrival, then the frame's own";

    // The click: the press frame, then the release frame.
    game.Click(key.opaqueX, key.opaqueY);
    ASSERT_TRUE(game.Step());
    EXPECT_EQ(TakeJournal(game), "OnObjectMouseEnter:key OnObjectMouseDown:key OnObjectMouseLeave:key "
                                 "OnObjectFound:key OnObjectMouseLeave:key");
    EXPECT_EQ(FieldObject("key"), nullptr) << "the key left the play field";
    game.OnGameThread(
        [&]
        {
            EXPECT_EQ(level->GetObjectsInFlight(), 1);
            EXPECT_EQ(level->GetTask("key")->GetNumberOfObjects(), 2u) << "the teacup and the ring remain";
            EXPECT_EQ(level->GetTask("key")->GetNumberOfFlyingObjects(), 1u);
            EXPECT_EQ(keyObject->GetParent(), nullptr);
        });

    // Frame by frame from the click: the tail, the arrival, the destruction.
    int tailFrame = -1;
    int arrivalFrame = -1;
    int destroyedFrame = -1;
    float largestScale = 0.0f;
    for (int frame = 1; frame <= 130 && destroyedFrame < 0; ++frame)
    {
        ASSERT_TRUE(game.Step());
        game.OnGameThread(
            [&]
            {
                const std::vector<CGameObject*> flyingObjects = level->GetFlyingObjects();
                const bool flying =
                    std::find(flyingObjects.begin(), flyingObjects.end(), keyObject) != flyingObjects.end();
                if (!keyObject->IsAlive())
                {
                    destroyedFrame = frame;
                    return;
                }
                largestScale = std::max(largestScale, keyObject->GetScale());
                if (tailFrame < 0 && keyObject->HasParticleSystem())
                    tailFrame = frame;
                if (arrivalFrame < 0 && !flying)
                {
                    arrivalFrame = frame;
                    EXPECT_FALSE(keyObject->HasParticleSystem()) << "the tail is released on arrival";
                    EXPECT_EQ(level->GetTask("key")->GetNumberOfFlyingObjects(), 0u);
                    EXPECT_EQ(level->GetObjectsInFlight(), 0);
                }
            });
        if (frame == 20)
        {
            EXPECT_NE(game.Pixel(key.opaqueX, key.opaqueY), 0u) << "still pulsing in place";
        }
    }
    // A timed action runs in the first frame after the one that uses up its delay (the frame that adds it does
    // not count it down yet when it is added during the timer's own pass, as the destruction is).
    const auto seconds = [](int frames) { return frames * kFrame; };
    EXPECT_GE(seconds(tailFrame), 1.1f - 1e-4f);
    EXPECT_LE(seconds(tailFrame), 1.1f + 2 * kFrame + 1e-4f);
    EXPECT_GE(seconds(arrivalFrame), 1.85f - 1e-4f);
    EXPECT_LE(seconds(arrivalFrame), 1.85f + 2 * kFrame + 1e-4f);
    EXPECT_GE(seconds(destroyedFrame - arrivalFrame), 0.3f - 1e-4f);
    EXPECT_LE(seconds(destroyedFrame - arrivalFrame), 0.3f + 3 * kFrame + 1e-4f);
    EXPECT_NEAR(largestScale, 1.5f, 0.05f) << "two pulses to one and a half times the size";
    EXPECT_EQ(TakeJournal(game), "OnObjectMouseUp:nil OnObjectReachPanel:key");
    game.MoveMouse(0, 0);
    ASSERT_TRUE(game.Step());
    EXPECT_NE(game.Pixel(key.opaqueX, key.opaqueY), keyPixel) << "the key is gone from the shelf";
    EXPECT_NE(Log().find("Object added to panel: key"), std::string::npos);
}

TEST_F(AtticLevelTest, LosingTheFocusFreezesTheFlightWhichResumesWhereItStopped)
{
    const SObject& watch = Object("pocket_watch"); // 103 x 109: a picture of odd size follows with its tail
    CGameObject* watchObject = FieldObject("pocket_watch");
    ClickOn(watch);
    TakeJournal(game);
    ASSERT_TRUE(game.Step(60)); // mid-flight, the tail burning
    ASSERT_EQ(game.RunLua("other = CreateScreen()"), "");
    float x = 0.0f;
    float scale = 0.0f;
    CParticleSystemEntity* tail = nullptr;
    int particles = 0;
    game.OnGameThread(
        [&]
        {
            tail = watchObject->GetParticleSystem();
            x = watchObject->GetX();
            scale = watchObject->GetScale();
        });
    ASSERT_NE(tail, nullptr) << "the tail burns from 1.1 s on";
    // Another screen takes the focus.
    ASSERT_EQ(game.RunLua("GM:SetCurrentScreen(other)"), "");
    game.OnGameThread([&] { particles = tail->GetParticleSystem()->GetParticlesAlive(); });
    ASSERT_TRUE(game.Step(100));
    game.OnGameThread(
        [&]
        {
            EXPECT_TRUE(level->GetTimer().m_paused);
            EXPECT_TRUE(level->GetPlayField()->IsPaused());
            EXPECT_EQ(watchObject->GetX(), x) << "the flight stands still";
            EXPECT_EQ(watchObject->GetScale(), scale);
            EXPECT_EQ(level->GetObjectsInFlight(), 1) << "no arrival while frozen";
            EXPECT_EQ(tail->GetParticleSystem()->GetParticlesAlive(), particles) << "the tail is frozen too";
        });
    EXPECT_EQ(TakeJournal(game), "");

    // The other screen goes; the level is current again and everything resumes where it stopped.
    ASSERT_EQ(game.RunLua("other:Destroy()"), "");
    ASSERT_TRUE(game.Step());
    game.OnGameThread([&] { EXPECT_FALSE(level->GetTimer().m_paused); });
    int arrival = 0;
    for (int frame = 1; frame <= 40 && arrival == 0; ++frame)
    {
        ASSERT_TRUE(game.Step());
        game.OnGameThread([&] { arrival = level->GetObjectsInFlight() == 0 ? frame : 0; });
    }
    // The frames that ran: 1 after the press, 60 before the freeze and 1 + arrival after it; the 100 frozen ones
    // do not count.
    EXPECT_GE((1 + 60 + 1 + arrival) * kFrame, 1.85f - 1e-4f);
    EXPECT_LE((1 + 60 + 1 + arrival) * kFrame, 1.85f + 3 * kFrame + 1e-4f);
    EXPECT_EQ(TakeJournal(game), "OnObjectReachPanel:pocket_watch");
}

TEST_F(AtticLevelTest, FindingEverythingRaisesLastThenAllAndTheLevelLeavesForTheNext)
{
    PlayToolPuzzle(game);
    game.MoveMouse(0, 0);
    ASSERT_TRUE(game.Step());
    TakeJournal(game);
    SObject ring;
    ring.name = "ring";
    ASSERT_TRUE(FieldPoint(game, "ring", ring.opaqueX, ring.opaqueY));
    objects.push_back(ring);
    for (const SObject& object : objects)
    {
        ClickOn(object);
        const std::string& name = object.name;
        const std::string last = &object == &objects.back() ? "OnLastItemFound:" + name + " " : "";
        EXPECT_EQ(TakeJournal(game), "OnObjectMouseEnter:" + name + " OnObjectMouseEnter:" + name +
                                         " OnObjectMouseDown:" + name + " OnObjectMouseLeave:" + name +
                                         " OnObjectFound:" + name + " " + last + "OnObjectMouseLeave:" + name +
                                         " OnObjectMouseUp:nil");
    }
    ASSERT_TRUE(game.Step(100)); // every flight has arrived
    const std::string journal = TakeJournal(game);
    EXPECT_EQ(journal.substr(journal.rfind("OnObjectReachPanel:")),
              "OnObjectReachPanel:" + objects.back().name + " OnAllItemsFound");
    EXPECT_EQ(std::count(journal.begin(), journal.end(), ':'), static_cast<long>(objects.size()));
    game.OnGameThread([&] { EXPECT_FALSE(level->HasTaskObjects()); });

    // Two seconds later the level fades out and the next level's load screen follows.
    ASSERT_TRUE(game.Step(150));
    EXPECT_EQ(CurrentScreenName(game), "LOAD");
    EXPECT_EQ(game.EvalLua("play_field"), "nil") << "the global goes with its play field";
    EXPECT_GT(game.CountPixelsNotOf(0xFF000000, 0, 0, 1024, 768), 1024 * 768 / 2) << "the load screen's picture";
    EXPECT_EQ(Log().find("Lua error"), std::string::npos) << Log();
    EXPECT_EQ(game.Close(), 0);
}

} // namespace
