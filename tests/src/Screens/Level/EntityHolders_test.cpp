/*
 * Plays scripts against the running attic level that delete, rename or keep game objects, screens,
 * animations, tasks and lists the game's C++ parts still hold, then checks that the game keeps
 * stepping frames and closes with exit code 0. Each case in the table is a name, a play function
 * and an optional log line. The parameterised test registers that line as expected trouble before
 * play and counts it in the log afterwards. A last standalone test checks a found object's task
 * count after its flight ends without the object.
 */
#include "tests/src/Screens/Level/LevelTestSupport.h"

#include "src/Screens/Level/CPanel.h"
#include "src/Screens/Level/CTask.h"

#include <functional>
#include <list>
#include <ostream>

// Scripts delete and rename entities that the game's C++ parts keep across frames. Each case plays its script into
// the attic of the real game; the game must go on (with the sanitizers watching), report what it forgot in its log
// once, and close normally.

namespace
{

using namespace level_test;
using testing_support::GameDriver;

// One row of the parameterised suite: the name becomes the gtest case name through the INSTANTIATE
// lambda, play drives the game, and logLine is the trouble the game must log.
struct SHolderCase
{
    const char* name;
    std::function<void(GameDriver&)> play;
    const char* logLine; //!< written exactly once; "" when the game has nothing to report
};

// Lets gtest print a case by its name in failure messages instead of dumping its bytes.
std::ostream& operator<<(std::ostream& out, const SHolderCase& holderCase)
{
    return out << holderCase.name;
}

// ASSERT_* here returns only from Run; the fatal failure is picked up by ASSERT_NO_FATAL_FAILURE
// around play in the test body.
void Run(GameDriver& game, const std::string& lua, int frames)
{
    // RunLua gives the script error text, or "" on success; the script is printed if it failed.
    ASSERT_EQ(game.RunLua(lua), "") << lua;
    ASSERT_TRUE(game.Step(frames));
}

//! Runs lua, which must fail with the script error that a call given a deleted object raises.
void FailsOnDeleted(GameDriver& game, const std::string& lua, const std::string& call)
{
    // RunLua is expected to fail here, so its error text is kept and searched rather than asserted
    // empty.
    const std::string error = game.RunLua(lua);
    EXPECT_NE(error.find("[string \"test\"]:1: " + call + ": argument 1 is an object that has been deleted"),
              std::string::npos)
        << lua << ": " << error;
}

//! Finds the key (as the level script would on a click) and keeps it in the global "key".
const char* const kFindKey = "key = play_field:GetObject('key')\n"
                             "play_field:OnObjectFound(key)\n";

//! The flight of a found object takes 2.15 s from the click to its destruction.
constexpr int kFlightFrames = 130;

// Counts non-overlapping matches: in "abab" the part "ab" is found at 0, then searched from 2 and
// found at 2, giving 2. part must be non-empty, because with an empty part at + part.size() never
// moves past at; the test body only calls it for non-empty log lines.
int Occurrences(const std::string& text, const std::string& part)
{
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// Cases whose logLine is "" expect the game to go on silently; the others expect their line
// exactly once.
const SHolderCase kCases[] = {
    {"LevelDeletedUnderItsDetachedParts",
     [](GameDriver& game)
     {
         // The parts outlive their level: each still asks its level for the play field, tasks and script.
         Run(game,
             "local level = play_field:GetLevelScreen()\n"
             "kept = { level:GetPanel(), level:GetInventory(), play_field }\n"
             "for _, part in ipairs(kept) do part:Detach() end\n"
             "level:Destroy()",
             3);
         // The panel, kept[1], is driven through a hint, a task list refill and an exit answer
         // after its level was destroyed.
         Run(game, "kept[1]:ButtonPress('Hint') kept[1]:FillTaskList() kept[1]:OnQuestionAnswer('EXIT_TO_MENU', 0)", 3);
         // The inventory and the detached play field are used with no level behind them.
         Run(game, "kept[2]:ButtonPress('Pause') kept[3]:OnObjectFound(kept[3]:GetObject('key'))", 3);
         // A mouse move after the level was destroyed, with the detached parts still alive.
         game.MoveMouse(400, 300);
         Run(game, "for _, part in ipairs(kept) do part:Destroy() end", 3);
     },
     ""},
    {"DestroyedWhenItReachesThePanel",
     [](GameDriver& game)
     {
         // The level's callback destroys the key as it reaches the panel, and the step covers the
         // whole flight so the panel's hold on it begins.
         Run(game,
             "CurrentLevel.OnObjectReachPanel = function(self, object) object:Destroy() end\n" + std::string(kFindKey),
             kFlightFrames);
     },
     "was deleted before its time on the panel ended"},
    {"DestroyedDuringItsFlight",
     [](GameDriver& game)
     {
         Run(game, kFindKey, 70); // the tail burns from 1.1 s on
         // 70 of the 130 flight frames have passed; stepping a full flight more takes the game
         // past the point where the flight would have ended.
         Run(game, "key:Destroy()", kFlightFrames);
     },
     "was destroyed during its flight"},
    {"FoundTwice",
     [](GameDriver& game)
     {
         Run(game, kFindKey, 15);
         // The second OnObjectFound arrives 15 frames into the first flight and must be refused
         // and logged.
         Run(game, "play_field:OnObjectFound(key)", kFlightFrames);
     },
     "OnObjectFound refused for object \"key\""},
    {"RenamedDuringItsFlight",
     [](GameDriver& game)
     {
         Run(game, kFindKey, 30);
         // The rename happens 30 frames into the flight; the expected line still names the object
         // "key", its name when found.
         Run(game, "key:SetName('renamed')", kFlightFrames);
     },
     "Object added to panel: key"},
    {"PanelObjectDestroyedUnderTheMouse",
     [](GameDriver& game)
     {
         // The panel and its object list are read on the game thread, and the list is copied into
         // parts for the loop below.
         CPanel* panel = nullptr;
         std::list<CGameObject*> parts;
         game.OnGameThread(
             [&]
             {
                 panel = CurrentLevel()->GetPanel();
                 parts = panel->GetObjectList();
             });
         // Hit-tests against the panel's list as it stands at each call, not against the copy in
         // parts.
         const auto search = [panel](const oakVector& p) { return FindGameObjectAt(p, panel->GetObjectList(), {}); };
         CGameObject* underMouse = nullptr;
         // Tries each panel part until the panel reports one under the mouse: move to the part's
         // nearest clickable point, step 2 frames, then ask the panel.
         for (auto part = parts.begin(); part != parts.end() && !underMouse; ++part)
         {
             int x = 0;
             int y = 0;
             if (!FindClickablePoint(game, *part, search, x, y))
                 continue;
             game.MoveMouse(x, y);
             ASSERT_TRUE(game.Step(2));
             game.OnGameThread([&] { underMouse = panel->GetObjectUnderMouse(); });
         }
         ASSERT_NE(underMouse, nullptr) << "no part of the panel comes under the mouse";
         // The script destroys the object the panel currently records as under the mouse.
         Run(game, "play_field:GetLevelScreen():GetPanel():GetObjectUnderMouse():Destroy()", 5);
     },
     "The panel object under the mouse was deleted"},
    {"HeldToolDeleted",
     [](GameDriver& game)
     {
         ASSERT_NO_FATAL_FAILURE(PickUpTool(game, "crank"));
         // The crank is picked up into the inventory and made the held tool before the field
         // deletes it.
         Run(game, "play_field:SetTool('crank')", 2);
         Run(game, "play_field:DeleteObject('crank')", 5);
         Run(game, "play_field:SetTool('')", 5);
         // After the tool is cleared, neither the field nor the inventory may still know the
         // crank.
         EXPECT_EQ(game.EvalLua("play_field:GetTool()"), "");
         EXPECT_EQ(game.EvalLua("play_field:GetLevelScreen():GetInventory():IsTool('crank')"), "false");
     },
     "Tool \"crank\" was deleted: the inventory forgets it"},
    {"ToolsAnchorDeletedThenAPickUp",
     [](GameDriver& game)
     {
         Run(game, "play_field:GetLevelScreen():GetInventory():GetObject('tools_anchor'):Destroy()", 2);
         // Registered before the pick-up, because the pick-up is what tries to put the crank into
         // a slot.
         game.ExpectTrouble("Failed to move tool \"crank\" into a slot: the inventory has no anchor");
         ASSERT_NO_FATAL_FAILURE(PickUpTool(game, "crank"));
     },
     "The inventory's tools anchor was deleted"},
    {"RenamedThenDestroyedThenHitTested",
     [](GameDriver& game)
     {
         // The key is renamed before it is destroyed, so the field must drop it under its new
         // name.
         Run(game, "key = play_field:GetObject('key')\nkey:SetName('gone')\nkey:Destroy()", 3);
         int x = 0;
         int y = 0;
         ASSERT_TRUE(FieldPoint(game, "quill", x, y));
         // A click on the quill makes the field hit-test with the key gone.
         game.Click(x, y);
         ASSERT_TRUE(game.Step(3));
         EXPECT_EQ(game.EvalLua("play_field:HasObject('key')"), "false");
         // The C++ side is checked as well as the script side.
         game.OnGameThread([&] { EXPECT_FALSE(CurrentLevel()->HasObject("key")); });
     },
     ""},
    {"OneAnimationForTwoObjects",
     [](GameDriver& game)
     {
         // One animation handed to two objects, one on the field and one on the panel, must be
         // refused for the second.
         Run(game,
             "local picture = CreateAnimationByTextureName('data\\\\Textures\\\\levels\\\\attic\\\\key.png')\n"
             "play_field:CreateObject('twin_1', picture, 100, 100, 5, 0, 1, 1)\n"
             "play_field:GetLevelScreen():GetPanel():CreateObject('twin_2', picture, 200, 100, 5, 0, 1, 1)\n",
             3);
         Run(game, "play_field:DeleteObject('twin_1')", 3);
         Run(game, "play_field:GetLevelScreen():GetPanel():DeleteObject('twin_2')", 3);
     },
     "belongs to another object already"},
    {"LoadScreenBarDestroyed",
     [](GameDriver& game)
     {
         // The bar is destroyed while the load screen shows it, and 10 frames let the screen go on
         // drawing.
         Run(game,
             "loading = CreateLoadScreen('loading')\n"
             "loading:SetProgressBar(CreateProgressBar())\n"
             "loading:Show()\n"
             "loading:GetProgressBar():Destroy()\n",
             10);
     },
     "The load screen's progress bar was deleted"},
    {"LoadScreenChildrenDestroyed",
     [](GameDriver& game)
     {
         Run(game,
             "loading = CreateLoadScreen('loading')\n"
             "loading:SetProgressBar(CreateProgressBar())\n"
             "loading:Show()\n"
             "loading:DestroyChildren()\n",
             80); // the counter reaches its end: "PRESS_ANY_KEY"
         // Once the counter has ended, a key press reaches the load screen with its children gone.
         game.PressKey('A', 'a');
         ASSERT_TRUE(game.Step(3));
     },
     "The load screen's status line was deleted"},
    {"PlayersScreenChildrenDestroyed",
     [](GameDriver& game)
     {
         Run(game, "players = CreatePlayersScreen()\nplayers:Show()\nplayers:DestroyChildren()", 3);
         // Reloading and scrolling use the list box that DestroyChildren removed.
         Run(game, "players:ReloadData()\nplayers:ScrollDown()", 3);
     },
     "The players screen's list box was deleted"},
    {"AnimationKeptPastItsObject",
     [](GameDriver& game)
     {
         // The table holds the animation past its object; SetFrame works while the object lives.
         Run(game, "kept = { play_field:GetObject('quill'):GetAnimation() }\nkept[1]:SetFrame(0)", 1);
         Run(game, "play_field:DeleteObject('quill')", 50);
         // After the object is deleted and 50 frames pass, the kept animation must raise the
         // deleted-object error, not crash.
         FailsOnDeleted(game, "kept[1]:SetFrame(0)", "SetFrame");
     },
     ""},
    {"ScriptMadeAnimationKeptPastTheObjectItWasHandedTo",
     [](GameDriver& game)
     {
         Run(game,
             "made = CreateAnimation('data\\\\Textures\\\\levels\\\\attic\\\\key.png', 0, 0, 16, 16, 1, 0)\n"
             "play_field:CreateObject('made', made, 100, 100, 0, 0, 1, 1)\nmade:SetFrame(0)",
             1);
         // An animation owned by the quill is refused as a CreateObject argument; RunLua returns
         // that error text.
         const std::string notOwn = game.RunLua(
             "play_field:CreateObject('taken', play_field:GetObject('quill'):GetAnimation(), 0, 0, 0, 0, 1, 1)");
         EXPECT_NE(notOwn.find("CreateObject: argument 3 is not the script's own to hand over"), std::string::npos)
             << notOwn;
         // The animation the script created and handed to "made" dies with that object.
         Run(game, "play_field:DeleteObject('made')", 50);
         FailsOnDeleted(game, "made:SetFrame(0)", "SetFrame");
     },
     ""},
    {"AnimationKeptPastItsAnimationEntity",
     [](GameDriver& game)
     {
         Run(game,
             "local picture = GM:GetCurrentScreen():CreateAnimationByRef('CursorGlass')\n"
             "kept = { picture:GetAnimation() }\npicture:Destroy()",
             50);
         // The animation outlives the entity that made it only as a deleted object.
         FailsOnDeleted(game, "kept[1]:GetHotX()", "GetHotX");
     },
     ""},
    {"SpriteKeptPastItsButton",
     [](GameDriver& game)
     {
         Run(game,
             "local p = CreateAnimationByTextureName('data\\\\Textures\\\\levels\\\\attic\\\\key.png')\n"
             "local button = CreateButton(p, p, p, 'kept_button', nil)\n"
             "kept = { button:GetSpriteUp() }\nbutton:Destroy()",
             3);
         // The button's sprite, kept in a table, must report deletion once the button is
         // destroyed.
         FailsOnDeleted(game, "kept[1]:SetFlip(true, false, false)", "SetFlip");
     },
     ""},
    {"TaskKeptPastItsLevel",
     [](GameDriver& game)
     {
         Run(game, "kept = { play_field:GetLevelScreen():GetTask('key') }", 1);
         // The task holds 3 objects before its level goes.
         EXPECT_EQ(game.EvalLua("kept[1]:GetNumberOfObjects()"), "3") << "the teacup, the ring and the key";
         Run(game, "play_field:GetLevelScreen():Destroy()", 50);
         FailsOnDeleted(game, "kept[1]:HasObject('key')", "HasObject");
     },
     ""},
    {"HintListKeptPastTheCall",
     [](GameDriver& game)
     {
         Run(game,
             "function GetAdditionalHintObjects(list) keptList = list list:push_back('key') end\n"
             "CurrentPanel():SetDelayTimer(0)\nCurrentPanel():ButtonPress('Hint')",
             50);
         // The list handed to the hint callback stays usable after the call; it now holds the key
         // and the quill.
         Run(game, "keptList:push_back('quill')", 1);
         EXPECT_EQ(game.EvalLua("keptList:size()"), "2");
         EXPECT_EQ(game.EvalLua("keptList:get(1)"), "quill");
     },
     ""},
    {"NotificationSenderKeptPastItsDeletion",
     [](GameDriver& game)
     {
         Run(game,
             "function KeepSender(n) keptSender = n:GetObject() end\n"
             "NotificationCenter:AddObserver('KeepSender', 'Kept', nil)\n"
             "local field = CreateTextField()\nNotificationCenter:PostNotification('Kept', field)\nfield:Destroy()",
             3);
         // The notification's sender, kept by the observer, must report deletion after it is
         // destroyed.
         FailsOnDeleted(game, "keptSender:GetName()", "GetName");
     },
     ""},
    {"ButtonListenerClosedUnderTheButton",
     [](GameDriver& game)
     {
         // A root button outlives the level it tells of the mouse: entering, leaving and a click reach nothing.
         Run(game,
             "local button = CreateButton('', '', '', 'orphan_button', play_field:GetLevelScreen())\n"
             "button:SetXY(300, 300)\nbutton:SetRect(300, 300, 60, 60)\nkept = { button }\n"
             "play_field:GetLevelScreen():ScreenDestroy()",
             60);
         // (320, 320) lies inside the button's 60 by 60 rect from (300, 300), so the mouse enters,
         // clicks and then leaves at (10, 10).
         game.MoveMouse(320, 320);
         ASSERT_TRUE(game.Step(3));
         game.Click(320, 320);
         ASSERT_TRUE(game.Step(3));
         game.MoveMouse(10, 10);
         ASSERT_TRUE(game.Step(3));
         // The kept button is destroyed last, after its level screen was already gone.
         Run(game, "kept[1]:Destroy()", 3);
     },
     ""},
    {"FocusGivenToADestroyedScreen",
     [](GameDriver& game)
     {
         // The focus is given to a screen the script destroyed, then given back to the current
         // screen.
         Run(game, "doomed = CreateScreen()\ndoomed:Destroy()\nSetFocusTo(doomed)", 3);
         Run(game, "ReleaseFocus(GM:GetCurrentScreen())\nSetFocusTo(GM:GetCurrentScreen())", 3);
     },
     "Failed to give the focus to"},
};

// Combines the attic fixture, with its driver and level, with one SHolderCase per instance.
class EntityHoldersTest : public AtticTest, public ::testing::WithParamInterface<SHolderCase>
{
};

TEST_P(EntityHoldersTest, TheGameForgetsWhatAScriptDeletedAndGoesOn)
{
    const SHolderCase& holderCase = GetParam();
    // An empty log line means no trouble is registered as expected.
    if (*holderCase.logLine != '\0')
        game.ExpectTrouble(holderCase.logLine);
    ASSERT_NO_FATAL_FAILURE(holderCase.play(game));
    // 20 more frames show the game keeps running after the case.
    ASSERT_TRUE(game.Step(20)) << "frames keep coming";
    const std::string log = Log();
    if (*holderCase.logLine != '\0')
    {
        // The line must appear exactly once, so a report repeated every frame fails.
        EXPECT_EQ(Occurrences(log, holderCase.logLine), 1) << log;
    }
    // Close returns the game's exit code, which must be 0.
    EXPECT_EQ(game.Close(), 0);
}

// Each instance is named after its case, so names must be valid gtest identifiers.
INSTANTIATE_TEST_SUITE_P(Cases, EntityHoldersTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SHolderCase>& param) { return param.param.name; });

// A found object counts once in its task, however its flight ends.
TEST_F(AtticTest, AFlightThatEndsWithoutItsObjectCountsOnceInTheTask)
{
    ASSERT_EQ(game.RunLua(kFindKey), "");
    ASSERT_TRUE(game.Step(15));
    // The second find 15 frames in is refused as already found.
    game.ExpectTrouble("OnObjectFound refused for object \"key\": it was found already");
    ASSERT_EQ(game.RunLua("play_field:OnObjectFound(key)"), "");
    ASSERT_TRUE(game.Step(15));
    // The key is destroyed 30 frames into its flight, then a full flight of frames passes.
    ASSERT_EQ(game.RunLua("key:Destroy()"), "");
    ASSERT_TRUE(game.Step(kFlightFrames));
    game.OnGameThread(
        [&]
        {
            const CTask* task = level->GetTask("key");
            ASSERT_NE(task, nullptr);
            // Of the task's 3 objects the key counts once, leaving 2, even though it was found
            // twice and its flight ended without it.
            EXPECT_EQ(task->GetNumberOfObjects(), 2u) << "the teacup and the ring remain";
            EXPECT_EQ(task->GetNumberOfFlyingObjects(), 0u);
            EXPECT_EQ(level->GetObjectsInFlight(), 0);
            EXPECT_TRUE(level->GetFlyingObjects().empty());
        });
}

} // namespace
