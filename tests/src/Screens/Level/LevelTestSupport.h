#pragma once

#include "src/Screens/Level/CInventory.h"
#include "src/Screens/Level/CLevelScreen.h"
#include "src/Screens/Level/PlayField/CGameObject.h"
#include "src/Screens/Level/PlayField/CPlayField.h"
#include "tests/support/GameDriver.h"

#include "src/Base/GameManager/CGameManager.h"

#include "framework/bellwright/CSingleton.h"
#include "framework/tarn/CEngine.h"
#include "framework/tarn/CEntityManager.h"
#include "platform/Paths.h"
#include "platform/image/Image.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// Levels played through the real program (see tests/support/GameDriver.h) at 20 ms a frame.

namespace level_test
{

constexpr float kFrame = 0.02f;

//! The level that is the current screen; null when the current screen is none.
CLevelScreen* CurrentLevel();

//! The name of the current screen ("" when none).
std::string CurrentScreenName(testing_support::GameDriver& game);

TarnFramework::CEntityManager* Entities();

//! Opens a level of the demo straight from the players screen the game starts with: the players screen goes
//! without leading anywhere, and "load_level" opens the level. The script error comes back, "" when none.
std::string OpenDemoLevel(testing_support::GameDriver& game, const std::string& level, const std::string& scriptFile);

//! Runs the started game into the attic: the opening skipped with keys, the level opened from the players screen.
void OpenAttic(testing_support::GameDriver& game);

//! A test on the attic: the game started and played into the attic, which is the current screen (level).
class AtticTest : public ::testing::Test
{
protected:
    explicit AtticTest(testing_support::SGameRunOptions options = testing_support::SGameRunOptions());

    void SetUp() override;

    std::string Log() const { return game.ReadSaveFile("Log.html"); }

    testing_support::GameDriver game;
    CLevelScreen* level = nullptr;
};

//! Lua that wraps the callbacks of the level's script object (the global "CurrentLevel") so that each call is
//! noted in the global list "journal" as "<callback>" or "<callback>:<first argument>", objects by their names.
//! "OnUpdate" and "OnMouseMove" are left out: they come every frame.
std::string JournalCallbacks();

//! The journal as one text, entries joined by blanks; emptied afterwards.
std::string TakeJournal(testing_support::GameDriver& game);

//! A hidden object of a layout and two points of its picture on the screen: one on an opaque texel (as near the
//! middle as there is one) and one on a fully transparent texel inside its hit circle.
struct SObject
{
    std::string name;
    int x = 0;
    int y = 0;
    int opaqueX = 0;
    int opaqueY = 0;
    int clearX = -1; //!< -1 when the picture has no transparent texel
    int clearY = -1;
};

platform::Image ReadPicture(const std::string& dataPath);

//! The objects of the layout table (e.g. "AtticLayout") whose role is "find", in layout order.
std::vector<SObject> ObjectsToFind(testing_support::GameDriver& game, const std::string& layout);

//! The screen point nearest to object's screen position at which search finds object; false when there is none
//! within 80 pixels. Runs on the game's thread.
bool FindClickablePoint(testing_support::GameDriver& game, const CGameObject* object,
                        const std::function<CGameObject*(const oakVector&)>& search, int& x, int& y);

//! A pixel of the screen.
struct SScreenPoint
{
    int x = 0;
    int y = 0;
};

//! The screen pixels where the player sees the object: those inside its picture's rectangle that clearly change
//! (by more than 40 in a colour channel) when it is hidden for a frame. The mouse is moved out of the way first.
std::vector<SScreenPoint> SeenPixels(testing_support::GameDriver& game, CGameObject* object);

//! The points of points at which search does not find object (empty when it is found at every one).
std::vector<SScreenPoint> PointsMissing(testing_support::GameDriver& game, const CGameObject* object,
                                        const std::vector<SScreenPoint>& points,
                                        const std::function<CGameObject*(const oakVector&)>& search);

//! The points of points on a grid of every third pixel at which, the mouse resting there for a frame, underMouse
//! (e.g. the play field's object under the mouse) is not object: what the panel or the inventory takes before
//! the play field shows here.
std::vector<SScreenPoint> PointsMissedByTheMouse(testing_support::GameDriver& game, const CGameObject* object,
                                                 const std::vector<SScreenPoint>& points,
                                                 const std::function<CGameObject*()>& underMouse);

//! The names of the layout's objects (e.g. "AtticLayout") that the player clicks in the scene: every role but
//! "reveal" (revealed objects lie hidden until the scene opens them).
std::vector<std::string> ObjectsToClick(testing_support::GameDriver& game, const std::string& layout);

//! A point of the play field's object of that name where a click finds it.
bool FieldPoint(testing_support::GameDriver& game, const std::string& name, int& x, int& y);

//! A point of the inventory's tool of that name where a click finds it.
bool InventoryPoint(testing_support::GameDriver& game, const std::string& name, int& x, int& y);

//! Picks the attic's tool up (a click in the scene) and waits for its flight into the inventory.
void PickUpTool(testing_support::GameDriver& game, const std::string& name);

//! Takes the tool from the inventory and applies it to the music box.
void ApplyToolToMusicBox(testing_support::GameDriver& game, const std::string& name);

//! Plays the attic's tool puzzle: the crank and the oil can into the inventory, each applied to the music box,
//! which opens and shows the ring (then in the play field, ready to be found).
void PlayToolPuzzle(testing_support::GameDriver& game);

} // namespace level_test
