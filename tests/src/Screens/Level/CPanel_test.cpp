/*
 * Plays the demo's Attic level headless through the real game and checks the level panel: the task
 * list, the panel modes, the hint button's recharge, pausing and the exit paths. Everything that
 * touches the level, panel, play field or hint runs inside game.OnGameThread, while input goes
 * through clicks, keys, mouse moves and Lua run by the GameDriver. PanelTest builds on AtticTest,
 * takes the panel in SetUp and installs the journal callbacks, so every helper below needs SetUp
 * to have run first. HintTest runs 100 ms frames so that the 60 s and 90 s hint delays pass within
 * a few hundred frames. Tests often run a fixed number of frames and then compare a counter, delay
 * or pixel region against a worked value.
 */
#include "tests/src/Screens/Level/LevelTestSupport.h"

#include "src/Screens/Level/CPanel.h"
#include "src/Screens/CMenuScreen.h"
#include "src/Screens/Level/PlayField/Hint.h"

#include "src/Base/GameManager/SPlayer.h"

#include "game/entities/CParticleSystemEntity.h"

#include "framework/bellwright/CAnimation.h"
#include "framework/bellwright/CTextEntity.h"
#include "framework/tarn/CSpriteEntity.h"

#include "engine/oakParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

// The panel of the demo's level played headless through the real program: the task list with its counts and
// cross-outs, the modes, and the hint button with its recharge.

namespace
{

using namespace level_test;
using testing_support::GameDriver;
using testing_support::SGameRunOptions;

// Run options where only the frame length is set; every other option keeps its default.
SGameRunOptions FrameOf(std::uint32_t ms)
{
    SGameRunOptions options;
    options.frameMs = ms;
    return options;
}

class PanelTest : public AtticTest
{
protected:
    // Frames are 20 ms unless a subclass passes another length, as HintTest does with 100.
    explicit PanelTest(std::uint32_t frameMs = 20) : AtticTest(FrameOf(frameMs)) {}

    void SetUp() override
    {
        // Stops here if the base setup failed, so that `level` is never used before it exists.
        ASSERT_NO_FATAL_FAILURE(AtticTest::SetUp());
        // The panel belongs to the game thread, so it is read there and kept for the rest of the
        // test.
        game.OnGameThread([this] { panel = level->GetPanel(); });
        ASSERT_NE(panel, nullptr);
        // RunLua returns the empty string on success. The task-list test later reads the `journal`
        // table these callbacks fill.
        ASSERT_EQ(game.RunLua(JournalCallbacks()), "");
    }

    // GetTaskText's result is used without a null check, so task must name an entry that exists on
    // the panel.
    std::string EntryText(const std::string& task)
    {
        std::string text;
        game.OnGameThread([&] { text = panel->GetTaskText(task)->GetText(); });
        return text;
    }

    //! A current player whose "ChosedPlayMode" is mode ("" for none).
    void PlayAs(const std::string& mode)
    {
        // The player is added and then made current, so GetCurrPlayer below has a player to
        // return.
        ASSERT_EQ(game.RunLua("GM:AddPlayer('Tester') GM:SetCurrPlayer('Tester', true)"), "");
        game.OnGameThread(
            [&]
            {
                CGameState& state = Bellwright::CSingleton<CGameManager>::Instance()->GetCurrPlayer()->m_gameState;
                // With "" no play mode is stored at all, which leaves the player without
                // "ChosedPlayMode" until ChangePlayMode sets one.
                if (!mode.empty())
                    state.AddState("ChosedPlayMode", mode);
            });
    }

    //! The current player's "ChosedPlayMode" becomes mode.
    void ChangePlayMode(const std::string& mode)
    {
        game.OnGameThread(
            [&]
            {
                CGameState& state = Bellwright::CSingleton<CGameManager>::Instance()->GetCurrPlayer()->m_gameState;
                // The old entry is removed before the add, so the add never meets an existing
                // "ChosedPlayMode" key.
                state.RemoveState("ChosedPlayMode");
                state.AddState("ChosedPlayMode", mode);
            });
    }

    std::string PlayerState(const std::string& name)
    {
        // "(none)" marks a missing key, which keeps it apart from a stored value such as "0".
        std::string value = "(none)";
        game.OnGameThread(
            [&]
            {
                CGameState& state = Bellwright::CSingleton<CGameManager>::Instance()->GetCurrPlayer()->m_gameState;
                // Only the first value stored under the name is read.
                if (state.HasState(name))
                    value = state.GetState(name).Get(0);
            });
        return value;
    }

    //! The level's "Pause" button, as the panel's menu button presses it.
    void PressPause() { ASSERT_EQ(game.RunLua("CurrentPanel():GetLevelScreen():ButtonPress('Pause')"), ""); }

    //! The pause screens (veils) there are.
    int Veils()
    {
        // Counts every entity named "PauseScreen". The pause tests expect 0 or 1, and 2 would mean
        // a second veil opened.
        int count = 0;
        game.OnGameThread(
            [&]
            {
                for (const TarnFramework::CEntity* entity : Entities()->GetEntities())
                    count += entity->GetName() == "PauseScreen" ? 1 : 0;
            });
        return count;
    }

    void PressHint()
    {
        // The hint button's screen point; the hit-test test also expects "hint" there. The two
        // frames let the press and release be handled. At 100 ms frames this costs 0.2 s of any
        // running delay, which the recharge tests count in.
        game.Click(92, 692);
        ASSERT_TRUE(game.Step(2));
    }

    // Set once in SetUp. The level owns the panel, so the test never deletes it.
    CPanel* panel = nullptr;
};

TEST_F(PanelTest, TheTaskListCountsDownCrossesOutAndReceivesEveryFlight)
{
    // Six tasks: two columns of three on the panel back, all on the panel.
    std::map<std::string, oakVector> places;
    // Records each entry's place on the panel back, which the layout checks below use, and its
    // screen position, which must lie in the 1024 x 768 screen's bottom band, x 190..834 and y
    // 700..768.
    game.OnGameThread(
        [&]
        {
            EXPECT_EQ(panel->GetMode(), PANEL_MODE_TASKS);
            for (const CTask& task : level->GetTasks())
            {
                const Bellwright::CTextEntity* entry = panel->GetTaskText(task.GetTextSingular());
                ASSERT_NE(entry, nullptr) << task.GetTextSingular();
                places[task.GetTextSingular()] = oakVector(entry->GetX(), entry->GetY());
                const oakVector onScreen = panel->GetTaskTextPos(task.GetTextSingular());
                EXPECT_GE(onScreen.x, 190.0f);
                EXPECT_LE(onScreen.x, 834.0f);
                EXPECT_GE(onScreen.y, 700.0f);
                EXPECT_LE(onScreen.y, 768.0f);
            }
        });
    // Entries whose x is exactly -300 make up the first column. The exact float comparisons work
    // only because the layout puts entries at these fixed values.
    int firstColumn = 0;
    for (const auto& place : places)
    {
        firstColumn += place.second.x == -300.0f ? 1 : 0;
        EXPECT_GE(place.second.x, -300.0f) << "the second column stands right of the first";
        // Every entry stands in one of three rows, -10, 10 or 30 from the back's hot spot.
        EXPECT_TRUE(place.second.y == -10.0f || place.second.y == 10.0f || place.second.y == 30.0f);
    }
    // Six entries, three of them in the first column, leave three for the second.
    EXPECT_EQ(firstColumn, 3);
    EXPECT_EQ(places.size(), 6u);
    // Three coins still to find: the plural text with its count.
    EXPECT_EQ(EntryText("ATTIC_COIN"), "3 Gold coins");

    // The coin entry's screen position is both where flights must end and the corner of the pixel
    // region watched for redraws.
    const oakVector entry = [&]
    {
        oakVector position;
        game.OnGameThread([&] { position = panel->GetTaskTextPos("ATTIC_COIN"); });
        return position;
    }();
    // A 120 x 18 pixel snapshot of the entry as drawn with "3 Gold coins", kept to prove a later
    // redraw.
    const std::vector<DWORD> threeCoins = game.Pixels(int(entry.x), int(entry.y), 120, 18);
    // Keeps the object pointer before the click, because after a found object arrives it is no
    // longer found by name on the field. Then it clicks the object's field point and runs one
    // frame.
    const auto find = [&](const std::string& name, CGameObject*& object)
    {
        int x = 0;
        int y = 0;
        game.OnGameThread([&] { object = level->GetPlayField()->GetObject(name); });
        ASSERT_TRUE(FieldPoint(game, name, x, y)) << name;
        game.Click(x, y);
        ASSERT_TRUE(game.Step());
    };

    // A coin in flight keeps its count on the entry; on arrival it sits on the entry and the count goes down.
    CGameObject* coin = nullptr;
    find("coin_1", coin);
    // 60 frames of 20 ms is 1.2 s, and the coin is still in flight, so the count must not have
    // dropped yet.
    ASSERT_TRUE(game.Step(60));
    EXPECT_EQ(EntryText("ATTIC_COIN"), "3 Gold coins") << "still flying";
    bool arrived = false;
    // Up to 40 more frames (0.8 s) for the flight to end. On the frame where none are in flight,
    // the coin must sit within 1 px of the entry.
    for (int frame = 0; frame < 40 && !arrived; ++frame)
    {
        ASSERT_TRUE(game.Step());
        game.OnGameThread(
            [&]
            {
                arrived = level->GetObjectsInFlight() == 0;
                if (arrived)
                {
                    EXPECT_NEAR(coin->GetScrX(), entry.x, 1.0f) << "the flight ends at the entry";
                    EXPECT_NEAR(coin->GetScrY(), entry.y, 1.0f);
                }
            });
    }
    ASSERT_TRUE(arrived);
    EXPECT_EQ(EntryText("ATTIC_COIN"), "2 Gold coins");
    // 20 frames let the changed text reach the screen before its pixels are compared.
    ASSERT_TRUE(game.Step(20));
    EXPECT_NE(game.Pixels(int(entry.x), int(entry.y), 120, 18), threeCoins) << "the new text is drawn";

    // 100 frames (2 s) cover the whole second flight.
    find("coin_2", coin);
    ASSERT_TRUE(game.Step(100));
    EXPECT_EQ(EntryText("ATTIC_COIN"), "Gold coin") << "one left: the singular text without a number";
    const std::vector<DWORD> oneCoin = game.Pixels(int(entry.x), int(entry.y), 120, 18);
    // The third coin completes the task. The text stays singular, its colour's top (alpha) byte
    // drops to 0xAA, and it gains exactly one sprite child, the cross-out line.
    find("coin_3", coin);
    ASSERT_TRUE(game.Step(120));
    game.OnGameThread(
        [&]
        {
            const Bellwright::CTextEntity* text = panel->GetTaskText("ATTIC_COIN");
            EXPECT_EQ(text->GetText(), "Gold coin");
            EXPECT_EQ(text->GetColor() >> 24, 0xAAu) << "dimmed";
            int lines = 0;
            // Counts sprite children only, so the text's other children do not count as cross-out
            // lines.
            for (const TarnFramework::CEntity* child : text->GetChildren())
                lines += dynamic_cast<const TarnFramework::CSpriteEntity*>(child) ? 1 : 0;
            EXPECT_EQ(lines, 1) << "crossed out once";
        });
    EXPECT_NE(game.Pixels(int(entry.x), int(entry.y), 120, 18), oneCoin) << "the cross-out is drawn";
    // Finding all three coins must not raise OnLastItemFound, because other tasks remain. The Lua
    // expression yields "true" when the journal has no such entry.
    EXPECT_EQ(game.EvalLua("table.concat(journal, ' '):find('OnLastItemFound') == nil"), "true");
}

//! A rectangle of screen pixels, edges included.
struct SScreenRect
{
    // right = -1 and bottom = -1 make a default rectangle that holds no point.
    int left = 0;
    int top = 0;
    int right = -1;
    int bottom = -1;

    // All four edges count as inside.
    bool Holds(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

//! The open field of the panel back's picture (its parchment) where the back stands on the screen: from the
//! picture's middle, as far as the picture stays bright in each direction, up to the dark edge of its frame.
SScreenRect OpenFieldOfTheBack(GameDriver& game, CPanel* panel)
{
    // Works on the picture file itself, not on the screen, so other panel parts drawn over the
    // back cannot disturb the search.
    const platform::Image picture = ReadPicture("data/Textures/ui/panel_background.png");
    const auto brightness = [&](int x, int y)
    {
        // Pixels are stored row by row, so (x, y) sits at y * width + x.
        const DWORD pixel = picture.pixels[static_cast<std::size_t>(y * picture.width + x)];
        // The sum of the three channels, 0..765.
        return GETR(pixel) + GETG(pixel) + GETB(pixel);
    };
    const int middleX = picture.width / 2;
    const int middleY = picture.height / 2;
    // Walks from the middle one pixel at a time in direction (dx, dy) while the next pixel is
    // brighter than half the middle's brightness. With a middle of 600, it stops in front of the
    // first pixel of 300 or less. It returns the last bright coordinate on the axis it moves
    // along.
    const auto reach = [&](int dx, int dy)
    {
        int x = middleX;
        int y = middleY;
        while (x + dx >= 0 && x + dx < picture.width && y + dy >= 0 && y + dy < picture.height &&
               2 * brightness(x + dx, y + dy) > brightness(middleX, middleY))
        {
            x += dx;
            y += dy;
        }
        return dx != 0 ? x : y;
    };
    float left = 0.0f;
    float top = 0.0f;
    game.OnGameThread(
        [&]
        {
            // The back's top-left screen corner is its screen position minus its animation's hot
            // spot.
            const CGameObject* back = panel->GetObject("background");
            float hotX = 0.0f;
            float hotY = 0.0f;
            back->GetAnimation()->GetHotSpot(&hotX, &hotY);
            left = back->GetScrX() - hotX;
            top = back->GetScrY() - hotY;
        });
    const int x = static_cast<int>(std::lround(left));
    const int y = static_cast<int>(std::lround(top));
    // Picture coordinates are added straight to the screen corner, so one picture pixel counts as
    // one screen pixel.
    return {x + reach(-1, 0), y + reach(0, -1), x + reach(1, 0), y + reach(0, 1)};
}

// A demo level as OpenDemoLevel takes it: the level's name and its script path.
struct SDemoLevel
{
    const char* name;
    const char* script;
};

TEST(PanelTaskListTest, TheTaskLinesStandInTheirRowsWholeInsideTheOpenFieldOfThePanelBackInBothLevels)
{
    // The panel band covers screen rows 600..767, so 600 + 168 ends at the 768-row screen's
    // bottom.
    constexpr int kPanelTop = 600;
    constexpr int kPanelHeight = 168;
    for (const SDemoLevel& demo : {SDemoLevel{"Attic", "data\\\\Scripts\\\\levels\\\\attic.lua"},
                                   SDemoLevel{"Workshop", "data\\\\Scripts\\\\levels\\\\workshop.lua"}})
    {
        // Each level gets a fresh game, started, past its opening, and closed at the end of its
        // pass.
        GameDriver game;
        ASSERT_TRUE(game.Start());
        ASSERT_TRUE(game.Step());
        ASSERT_TRUE(game.SkipOpening());
        ASSERT_EQ(OpenDemoLevel(game, demo.name, demo.script), "");
        ASSERT_TRUE(game.Step(50)); // the panel's parts have slid into place
        CPanel* panel = nullptr;
        std::vector<oakVector> lines;
        // Column x mapped to the set of its rows. The map is ordered, so begin() is the leftmost
        // column.
        std::map<float, std::set<float>> rowsByColumn;
        game.OnGameThread(
            [&]
            {
                panel = CurrentLevel()->GetPanel();
                for (const CTask& task : CurrentLevel()->GetTasks())
                {
                    lines.push_back(panel->GetTaskTextPos(task.GetTextSingular()));
                    const Bellwright::CTextEntity* entry = panel->GetTaskText(task.GetTextSingular());
                    rowsByColumn[entry->GetX()].insert(entry->GetY());
                }
            });
        // At least three lines, so at least one full column.
        ASSERT_GE(lines.size(), 3u) << demo.name << ": a column of three at least";
        // The rows of the layout, whatever the picture: the first column full, each column from the top row down.
        ASSERT_EQ(rowsByColumn.begin()->first, -300.0f) << demo.name;
        EXPECT_EQ(rowsByColumn.begin()->second, (std::set<float>{-10.0f, 10.0f, 30.0f})) << demo.name;
        for (const auto& column : rowsByColumn)
            EXPECT_EQ(*column.second.begin(), -10.0f) << demo.name << ", column at " << column.first;
        const SScreenRect field = OpenFieldOfTheBack(game, panel);
        // A field more than 60 px tall shows that the walk found the parchment rather than
        // stopping at once near the middle.
        EXPECT_GT(field.bottom - field.top, 60) << demo.name;

        // The ink of the task list: what changes on the panel when its lines are hidden.
        const std::vector<DWORD> shown = game.Pixels(0, kPanelTop, 1024, kPanelHeight);
        game.OnGameThread([&] { panel->SetTaskTextsVisible(false); });
        ASSERT_TRUE(game.Step());
        const std::vector<DWORD> hidden = game.Pixels(0, kPanelTop, 1024, kPanelHeight);
        // The bounds tests come before shown[at] and hidden[at], so the short-circuit keeps both
        // lookups inside the 1024 x 168 snapshots.
        const auto inked = [&](int x, int y)
        {
            const std::size_t at = static_cast<std::size_t>((y - kPanelTop) * 1024 + x);
            return y >= kPanelTop && y < kPanelTop + kPanelHeight && x >= 0 && x < 1024 && shown[at] != hidden[at];
        };
        // Any ink outside the open field means a line runs over the frame or off the back. The
        // expected count is zero.
        int outside = 0;
        for (int y = kPanelTop; y < kPanelTop + kPanelHeight; ++y)
        {
            for (int x = 0; x < 1024; ++x)
                outside += inked(x, y) && !field.Holds(x, y) ? 1 : 0;
        }
        EXPECT_EQ(outside, 0) << demo.name << ": task-list pixels outside the field " << field.left << ", " << field.top
                              << " .. " << field.right << ", " << field.bottom;
        // Every line is drawn where the panel says it is: its first letters at its left end, about its middle.
        for (const oakVector& line : lines)
        {
            int ink = 0;
            for (int y = int(line.y) - 9; y <= int(line.y) + 9; ++y)
            {
                for (int x = int(line.x); x < int(line.x) + 40; ++x)
                    ink += inked(x, y) ? 1 : 0;
            }
            EXPECT_GT(ink, 20) << demo.name << ": the line at " << line.x << ", " << line.y;
        }
        // Close returns 0 when the game ends without error.
        EXPECT_EQ(game.Close(), 0);
    }
}

TEST_F(PanelTest, EveryPartComesBackToWhereItStartedWhateverTheModes)
{
    // Twelve parts whose positions must survive any sequence of modes.
    const char* parts[] = {"left",       "button_l_inventory", "button_l_hint", "button_down_l", "button_r",
                           "right",      "button_down_r",      "cornice",       "Shadow",        "drop_curtain",
                           "background", "background_comics"};
    // Besides the parts' positions, it records the cornice's hot spot, so a mode that changes the
    // cornice animation's anchor also shows up.
    const auto snapshot = [&]
    {
        std::map<std::string, std::pair<float, float>> where;
        game.OnGameThread(
            [&]
            {
                for (const char* name : parts)
                    where[name] = {panel->GetObject(name)->GetX(), panel->GetObject(name)->GetY()};
                float hotX = 0.0f;
                float hotY = 0.0f;
                panel->GetObject("cornice")->GetAnimation()->GetHotSpot(&hotX, &hotY);
                where["cornice hot spot"] = {hotX, hotY};
            });
        return where;
    };
    const auto inTasks = snapshot();
    // The sequence visits every mode 0..5, several of them more than once, with 20 frames after
    // each so any slide finishes.
    for (const int mode : {2, 1, 5, 1, 2, 5, 2, 0, 3, 4, 5, 1, 0, 1})
    {
        ASSERT_EQ(game.RunLua("CurrentPanel():SetMode(" + std::to_string(mode) + ")"), "");
        ASSERT_TRUE(game.Step(20));
        // In modes 2 and 5 the left part has slid 200 px left and button_r 199 px right of their
        // task-mode places.
        if (mode == 2 || mode == 5)
        {
            game.OnGameThread(
                [&]
                {
                    EXPECT_NEAR(panel->GetObject("left")->GetX(), inTasks.at("left").first - 200.0f, 1e-3f);
                    EXPECT_NEAR(panel->GetObject("button_r")->GetX(), inTasks.at("button_r").first + 199.0f, 1e-3f);
                });
        }
    }
    // After ending in mode 1, every part and the hot spot must match the first snapshot exactly.
    EXPECT_EQ(snapshot(), inTasks);
}

TEST_F(PanelTest, InModesTwoAndFiveTheButtonsAreSkippedByTheHitTest)
{
    // Moves the mouse, runs a frame so the panel updates its hover, and returns the name of the
    // panel object under the mouse, or "(none)".
    const auto under = [&](int x, int y)
    {
        game.MoveMouse(x, y);
        EXPECT_TRUE(game.Step());
        std::string name = "(none)";
        game.OnGameThread(
            [&]
            {
                if (const CGameObject* object = panel->GetObjectUnderMouse())
                    name = object->GetName();
            });
        return name;
    };
    // In the starting mode the hint button is what lies at the hint point.
    EXPECT_EQ(under(92, 692), "hint");
    for (const int mode : {5, 2})
    {
        ASSERT_EQ(game.RunLua("CurrentPanel():SetMode(" + std::to_string(mode) + ")"), "");
        ASSERT_TRUE(game.Step(20));
        // A point of the button where it stands now, where the hit test would find it if it were not skipped.
        int x = 0;
        int y = 0;
        CGameObject* button = nullptr;
        game.OnGameThread([&] { button = panel->GetObject("button_r"); });
        // The point is found with FindGameObjectAt over the panel's whole object list, skipping
        // nothing. It is thus a point where button_r would be hit, which the panel's own hit test
        // must then pass over.
        ASSERT_TRUE(FindClickablePoint(
            game, button, [&](const oakVector& point) { return FindGameObjectAt(point, panel->GetObjectList(), {}); },
            x, y))
            << mode;
        EXPECT_NE(under(x, y), "button_r") << "mode " << mode;
        // Back to mode 1 before the next mode, so each mode starts from the same layout.
        ASSERT_EQ(game.RunLua("CurrentPanel():SetMode(1)"), "");
        ASSERT_TRUE(game.Step(20));
    }
}

TEST_F(PanelTest, LosingTheFocusTellsTheScriptWhichObjectTheMouseLeaves)
{
    // Wraps the script's leave handler so each call records "leaving object/object under the
    // mouse" in the `left` table before passing on to the original.
    ASSERT_EQ(game.RunLua("left = {}\n"
                          "local original = PanelOnObjectMouseLeave\n"
                          "function PanelOnObjectMouseLeave(object)\n"
                          "    local under = CurrentPanel():GetObjectUnderMouse()\n"
                          "    table.insert(left, (object and object:GetName() or 'nil') .. '/' ..\n"
                          "                       (under and under:GetName() or 'nil'))\n"
                          "    original(object)\n"
                          "end\n"),
              "");
    game.MoveMouse(92, 692);
    ASSERT_TRUE(game.Step());
    // Focus is lost directly on the game thread, with the mouse resting on the hint button.
    game.OnGameThread([&] { panel->OnFocusLost(); });
    // The leave handler must run while the left object still counts as under the mouse, giving
    // "hint/hint".
    EXPECT_EQ(game.EvalLua("table.concat(left, ' ')"), "hint/hint") << "the object, still the one under the mouse";
    // Once focus is lost, nothing is under the mouse.
    game.OnGameThread([&] { EXPECT_EQ(panel->GetObjectUnderMouse(), nullptr); });
}

TEST_F(PanelTest, ThePausedLevelGoesOnWithTheNextKeyOfAnyKind)
{
    constexpr int kEscape = 0x1B;
    // Sums the channels over a 400 x 300 region of the level, which a veil darkens.
    const auto brightness = [&]
    {
        long sum = 0;
        for (const DWORD pixel : game.Pixels(300, 200, 400, 300))
            sum += GETR(pixel) + GETG(pixel) + GETB(pixel);
        return sum;
    };
    const long open = brightness();
    // Three keys of different kinds. The letter is sent with its lower-case character as the
    // second argument.
    for (const int key : {kEscape, 0x20, int('A')})
    {
        // The demo's Escape opens its in-game menu; the level's "Pause" button is what opens the pause screen.
        ASSERT_NO_FATAL_FAILURE(PressPause());
        ASSERT_TRUE(game.Step(40));
        EXPECT_EQ(Veils(), 1) << key;
        // With a veil open the region must fall below three quarters of its open brightness.
        EXPECT_LT(brightness(), open * 3 / 4) << "the veil darkens the level";
        game.PressKey(key, key == 'A' ? 'a' : key);
        ASSERT_TRUE(game.Step(60));
        EXPECT_EQ(Veils(), 0) << "the key " << key << " closes the veil, and opens no other";
        // Once the veil is gone the region must be back above nine tenths of its open brightness.
        EXPECT_GT(brightness(), open * 9 / 10) << key;
    }
}

TEST_F(PanelTest, APauseWhileTheVeilShowsOrFadesOutOpensNoOtherVeil)
{
    ASSERT_NO_FATAL_FAILURE(PressPause());
    ASSERT_TRUE(game.Step(40));
    ASSERT_EQ(Veils(), 1);
    // A second press while the veil shows must not stack another veil.
    ASSERT_NO_FATAL_FAILURE(PressPause());
    ASSERT_TRUE(game.Step(40));
    EXPECT_EQ(Veils(), 1) << "the veil that shows takes the second press";
    game.PressKey(0x20, 0x20);
    // Three frames after the key the veil is still fading out, so exactly one remains.
    ASSERT_TRUE(game.Step(3));
    ASSERT_EQ(Veils(), 1) << "fading out";
    // A press during the fade is taken by the fading veil too, and 60 frames later none remains.
    ASSERT_NO_FATAL_FAILURE(PressPause());
    ASSERT_TRUE(game.Step(60));
    EXPECT_EQ(Veils(), 0) << "the veil that fades out takes the press too";
}

TEST_F(PanelTest, AScriptNumberThatNamesNoModeOrDelayIsRefusedAndTheOldOneStays)
{
    // Declares the two error messages the refused calls below are expected to log.
    game.ExpectTrouble("Failed to call SetMode from a script");
    game.ExpectTrouble("Failed to call SetDelayTimer from a script");
    // Starts from mode 5, so a refused number shows by the mode staying 5.
    ASSERT_EQ(game.RunLua("CurrentPanel():SetMode(5)"), "");
    // NaN, both infinities, a fraction, numbers past either end of the range and numbers far
    // beyond any int must each make the call fail.
    for (const char* number : {"0/0", "1/0", "-1/0", "2.5", "6", "-2", "1e300", "2^31"})
    {
        EXPECT_NE(game.RunLua(std::string("CurrentPanel():SetMode(") + number + ")"), "") << number;
        EXPECT_EQ(game.EvalLua("CurrentPanel():GetMode()"), "5") << number;
    }
    // The log names the refused number and the allowed range -1 .. 5.
    EXPECT_NE(Log().find("Failed to call SetMode from a script: the number 6 is not one of the values -1 .. 5"),
              std::string::npos);

    // A delay that is no finite number would never run down, and a player would keep it as "HintTimer" for good.
    ASSERT_EQ(game.RunLua("CurrentPanel():SetMode(1) CurrentPanel():SetDelayTimer(30)"), "");
    for (const char* number : {"0/0", "1/0", "-1/0"})
    {
        EXPECT_NE(game.RunLua(std::string("CurrentPanel():SetDelayTimer(") + number + ")"), "") << number;
        EXPECT_EQ(game.EvalLua("CurrentPanel():GetDelayTimer()"), "30") << number;
    }
}

//! The hint at a frame of 100 ms, so that a whole recharge runs in a few hundred frames.
class HintTest : public PanelTest
{
protected:
    // At 100 ms frames a 60 s delay runs out in about 600 frames.
    HintTest() : PanelTest(100) {}

    Hint* TheHint()
    {
        Hint* hint = nullptr;
        game.OnGameThread([&] { hint = level->GetPlayField()->GetHint(); });
        return hint;
    }

    // A burst is seen when any of the hint's emitters has an emission of 400.
    bool HasBurst(Hint* hint)
    {
        bool burst = false;
        game.OnGameThread(
            [&]
            {
                for (CParticleSystemEntity* emitter : hint->GetEmitters())
                    burst = burst || emitter->GetParticleSystem()->info.nEmission == 400;
            });
        return burst;
    }
};

TEST_F(HintTest, TheFullDelaysFollowThePlayMode)
{
    struct SCase
    {
        const char* mode;
        float hint;
        float skip;
    };
    const auto delays = [&]
    {
        std::pair<float, float> both;
        game.OnGameThread([&] { both = {GetStartHintTimer(), GetStartMiniGameTimer()}; });
        return both;
    };
    // Without a current player the delays are 60 s for the hint and 120 s for the skip.
    EXPECT_EQ(delays(), std::make_pair(60.0f, 120.0f)) << "without a current player";
    PlayAs("");
    // Normal keeps 60 / 120 s, and Expert stretches them to 90 / 180 s.
    for (const SCase& c : {SCase{"Normal", 60.0f, 120.0f}, SCase{"Expert", 90.0f, 180.0f}})
    {
        ChangePlayMode(c.mode);
        EXPECT_EQ(delays(), std::make_pair(c.hint, c.skip)) << c.mode;
    }

    // Expert: a press of the hint button recharges for 90 s; a mini-game's skip fills against 180 s.
    const float fillHeight = static_cast<float>(ReadPicture("data/Textures/ui/hint_timer_fill.png").height);
    // In Expert a press sets the full 90 s at once.
    PressHint();
    game.OnGameThread([&] { EXPECT_EQ(panel->GetDelayTimer(), 90.0f); });
    // Mode 3 puts the panel in a mini-game, where the hint delay that was running goes on.
    ASSERT_EQ(game.RunLua("CurrentPanel():SetMode(3)"), "");
    ASSERT_TRUE(game.Step());
    game.OnGameThread(
        [&]
        {
            EXPECT_TRUE(panel->IsInMiniGame());
            EXPECT_GT(panel->GetDelayTimer(), 80.0f) << "the running hint delay is kept";
            // At 90 s the skip fill is measured against 180 s, so half of it is shown. With a fill
            // H rows tall, the texture rect starts at H/2 and spans H/2.
            panel->SetDelayTimer(90.0f);
            float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
            panel->GetObject("timer_back2")->GetAnimation()->GetTextureRect(&x, &y, &w, &h);
            EXPECT_NEAR(h, fillHeight * 0.5f, 1e-3f) << "half of 180 s gone: the lower half of the fill shows";
            EXPECT_NEAR(y, fillHeight * 0.5f, 1e-3f);
        });
}

TEST_F(HintTest, TheRechargeDiscLooksFullOnlyWhenAClickGivesAHint)
{
    // The painted rows of the fill picture: the disc that the panel cuts from the bottom as the delay runs down.
    const platform::Image fill = ReadPicture("data/Textures/ui/hint_timer_fill.png");
    // The first and last rows holding any pixel with nonzero alpha bound the disc. Starting from
    // height and -1 makes an empty picture fail the assertion below.
    int firstRow = fill.height;
    int lastRow = -1;
    for (int y = 0; y < fill.height; ++y)
    {
        for (int x = 0; x < fill.width; ++x)
        {
            if (fill.pixels[static_cast<std::size_t>(y * fill.width + x)] >> 24 != 0)
            {
                firstRow = std::min(firstRow, y);
                lastRow = std::max(lastRow, y);
            }
        }
    }
    ASSERT_LE(firstRow, lastRow);
    const float discRows = static_cast<float>(lastRow + 1 - firstRow);
    PlayAs("");
    for (const char* mode : {"Normal", "Expert"})
    {
        ChangePlayMode(mode);
        for (const float left : {0.1f, 1.0f, 3.0f, 6.0f, 20.0f, 50.0f})
        {
            game.OnGameThread(
                [&]
                {
                    panel->SetDelayTimer(left);
                    float x = 0.0f, top = 0.0f, w = 0.0f, h = 0.0f;
                    panel->GetObject("timer_back2")->GetAnimation()->GetTextureRect(&x, &top, &w, &h);
                    // Rows shown run from the rect's top, or the disc's first row if the top lies
                    // above it, down to the disc's last row.
                    const float shownRows = static_cast<float>(lastRow + 1) - std::max(top, float(firstRow));
                    EXPECT_FALSE(panel->IsHintEnabled());
                    // While any delay is left, the rect starts below the disc's first row, so the
                    // disc never looks full.
                    EXPECT_GT(top, float(firstRow)) << mode << ", " << left << " s left: the disc looks full";
                    // The shown share of the disc tracks 1 - left / full to within one row. In
                    // Normal with 6 s left, that is 1 - 6 / 60 = 0.9.
                    EXPECT_NEAR(shownRows / discRows, 1.0f - left / GetStartHintTimer(), 1.0f / discRows)
                        << mode << ", " << left << " s left";
                });
        }
        // Nearly full, the button still does not answer; at 0 it does.
        game.OnGameThread([&] { panel->SetDelayTimer(1.0f); });
        PressHint();
        game.OnGameThread([&] { EXPECT_NEAR(panel->GetDelayTimer(), 0.8f, 1e-3f) << "no hint: the delay runs on"; });
        // At 0 the press gives a hint and restarts the full delay.
        game.OnGameThread([&] { panel->SetDelayTimer(0.0f); });
        PressHint();
        game.OnGameThread([&] { EXPECT_EQ(panel->GetDelayTimer(), GetStartHintTimer()) << mode << ": a hint"; });
    }
}

TEST_F(HintTest, TheRechargeLooksIncompleteOnTheScreenUntilTheDelayIsOver)
{
    // The recharge over the hint button as the frame draws it with a delay left: the frame counts down one frame
    // time (0.1 s) before it draws.
    constexpr int kLeft = 92 - 52;
    constexpr int kTop = 692 - 52;
    constexpr int kSize = 104;
    const auto drawn = [&](float left)
    {
        // Adds one frame time (0.1 s) because the frame counts down before it draws, so the pixels
        // show the display at `left`.
        game.OnGameThread([&] { panel->SetDelayTimer(left + 0.1f); });
        EXPECT_TRUE(game.Step());
        return game.Pixels(kLeft, kTop, kSize, kSize);
    };
    // Per row, the pixels that clearly differ between two looks; the widest row's count.
    const auto widestDifference = [&](const std::vector<DWORD>& a, const std::vector<DWORD>& b)
    {
        int widest = 0;
        for (int y = 0; y < kSize; ++y)
        {
            int differing = 0;
            for (int x = 0; x < kSize; ++x)
            {
                const DWORD p = a[static_cast<std::size_t>(y * kSize + x)];
                const DWORD q = b[static_cast<std::size_t>(y * kSize + x)];
                const int channel =
                    std::max({std::abs(int(GETR(p)) - int(GETR(q))), std::abs(int(GETG(p)) - int(GETG(q))),
                              std::abs(int(GETB(p)) - int(GETB(q)))});
                differing += channel > 40 ? 1 : 0;
            }
            widest = std::max(widest, differing);
        }
        return widest;
    };
    PlayAs("");
    // The mouse rests away from the button, so its hover look does not change the pixels.
    game.MoveMouse(600, 300);
    for (const char* mode : {"Normal", "Expert"})
    {
        ChangePlayMode(mode);
        float full = 0.0f;
        game.OnGameThread([&] { full = GetStartHintTimer(); });
        // The display just after a full recharge starts, and then just before it ends.
        const std::vector<DWORD> empty = drawn(full - 0.001f);
        const std::vector<DWORD> complete = drawn(0.0001f);
        // The widest row that differs between an empty and a complete display is the fill's width,
        // and it must exceed 60 px.
        const int fillWidth = widestDifference(empty, complete);
        EXPECT_GT(fillWidth, 60) << mode << ": the fill covers the recharge display";
        // The player saw the fill complete about 5 s early; to the last second a band as wide as most of
        // the display is still unfilled.
        for (const float left : {1.5f, 3.0f, 5.0f, 10.0f, 20.0f})
        {
            // Even with 1.5 s left the difference from complete must stay at 60 % of the fill
            // width or more: 48 px for a fill 80 px wide.
            EXPECT_GE(widestDifference(drawn(left), complete), fillWidth * 6 / 10)
                << mode << ", " << left << " s left: the recharge looks complete";
        }
    }
}

TEST_F(HintTest, AHintCirclesBurstsAtFourSecondsAndTheButtonIsReadyAgainAfterItsDelay)
{
    PlayAs("");
    Hint* hint = TheHint();
    PressHint();
    game.OnGameThread(
        [&]
        {
            // The delay is exactly 60 because it is set on the release frame after that frame's
            // countdown has already run.
            EXPECT_EQ(panel->GetDelayTimer(), 60.0f) << "set on the release frame, after that frame's countdown";
            // The hint uses four emitters.
            EXPECT_EQ(hint->GetEmitters().size(), 4u);
            EXPECT_FALSE(hint->IsHidden());
            EXPECT_FALSE(panel->IsHintEnabled());
            EXPECT_TRUE(panel->GetObject("button_l_hint")->IsPaused()) << "the button stops while it recharges";
        });
    // In the task-list mode the delay is also stored as the player's "HintTimer".
    EXPECT_EQ(PlayerState("HintTimer"), "60") << "kept in the player's state in the task-list mode";

    // The hint counted its first 0.1 s in the release frame; it bursts in the frame that reaches 4.0 s.
    int frames = 1;
    while (!HasBurst(hint) && frames < 60)
    {
        float before = 0.0f;
        game.OnGameThread([&] { before = hint->GetCountdown(); });
        EXPECT_GT(before, 0.0f);
        ASSERT_TRUE(game.Step());
        ++frames;
    }
    // The burst comes within one frame of 4.0 s, e.g. on frame 40 of 100 ms.
    EXPECT_NEAR(frames * 0.1f, 4.0f, 0.1f + 1e-3f);
    game.OnGameThread([&] { EXPECT_LE(hint->GetCountdown(), 0.0f); });

    // A press while it recharges does nothing.
    float delay = 0.0f;
    // Recorded so the press during the recharge can be shown to take only its two frames' worth.
    game.OnGameThread([&] { delay = panel->GetDelayTimer(); });
    PressHint();
    // Counts PressHint's two frames into the time since the hint press.
    frames += 2;
    game.OnGameThread(
        [&]
        {
            EXPECT_LE(hint->GetCountdown(), 0.0f) << "no new hint";
            // Two 100 ms frames go by, so the delay is 0.2 s lower and no hint starts.
            EXPECT_NEAR(panel->GetDelayTimer(), delay - 0.2f, 1e-3f) << "the delay runs on";
        });

    // Ready again at 60 s: the frame that runs the delay out passes exactly 0.
    int pressFrame = 0;
    // Up to 700 frames (70 s) for the button to become ready. pressFrame is the first frame that
    // finds the hint enabled.
    for (int frame = 1; frame <= 700 && pressFrame == 0; ++frame)
    {
        ASSERT_TRUE(game.Step());
        game.OnGameThread([&] { pressFrame = panel->IsHintEnabled() ? frame : 0; });
    }
    // The frames counted since the hint press, converted to seconds, must come to 60 s within one
    // frame.
    EXPECT_NEAR((frames - 2 + pressFrame) * 0.1f, 60.0f, 0.1f + 1e-3f);
    game.OnGameThread(
        [&]
        {
            // The frame that runs the delay out leaves it at exactly 0, not below.
            EXPECT_EQ(panel->GetDelayTimer(), 0.0f);
            EXPECT_FALSE(panel->GetObject("button_l_hint")->IsPaused());
            EXPECT_FALSE(panel->GetObject("timer_filled")->IsHidden());
            // The mouse still rests on the hint point after PressHint, so the ready button shows
            // its hover look.
            EXPECT_TRUE(panel->GetObject("hint_mouse_over")->IsVisible()) << "ready, under the resting mouse";
            EXPECT_FALSE(panel->GetObject("hint_mouse_pressed")->IsVisible());
        });
    EXPECT_EQ(PlayerState("HintTimer"), "0");

    // Outside the task-list mode the state keeps its value.
    ASSERT_EQ(game.RunLua("CurrentPanel():SetMode(0) CurrentPanel():SetDelayTimer(30) CurrentPanel():SetMode(3)"), "");
    ASSERT_TRUE(game.Step(5));
    EXPECT_EQ(PlayerState("HintTimer"), "0");
    const std::string log = game.ReadSaveFile("Log.html");
    // Prints up to 300 characters of the log from its first "Lua error", if there is one.
    EXPECT_EQ(log.find("Lua error"), std::string::npos)
        << log.substr(log.find("Lua error") == std::string::npos ? 0 : log.find("Lua error"), 300);
}

TEST_F(HintTest, TheScriptSteersTheHintAndAClickOnTheTargetBurstsAtOnce)
{
    Hint* hint = TheHint();
    // The name of the task object standing exactly at the hint's screen position, or "" if none
    // does.
    const auto target = [&]
    {
        std::string name;
        game.OnGameThread(
            [&]
            {
                for (CGameObject* object : level->GetPlayField()->GetObjects())
                {
                    if (object->GetScrX() == hint->GetScrX() && object->GetScrY() == hint->GetScrY() &&
                        level->IsTaskObject(object->GetName()))
                        name = object->GetName();
                }
            });
        return name;
    };
    // Every candidate but the teacup excluded: the teacup it is.
    ASSERT_EQ(game.RunLua("function GetAdditionalHintObjects(list)\n"
                          "  for _, name in ipairs({'coin_1', 'coin_2', 'coin_3', 'quill', 'candle', 'spectacles',\n"
                          "      'ink_bottle', 'letter', 'papers', 'pocket_watch', 'gear', 'mouse_toy', 'key'}) do\n"
                          "    list:push_back(name) end\n"
                          "end"),
              "");
    PressHint();
    EXPECT_EQ(target(), "teacup");

    // Every candidate excluded: the listed objects that exist are the candidates; an unknown one is skipped.
    ASSERT_EQ(
        game.RunLua("function GetAdditionalHintObjects(list)\n"
                    "  for _, name in ipairs({'coin_1', 'coin_2', 'coin_3', 'quill', 'candle', 'spectacles',\n"
                    "      'ink_bottle', 'letter', 'papers', 'pocket_watch', 'gear', 'mouse_toy', 'key', 'teacup',\n"
                    "      'no_such_object'}) do\n"
                    "    list:push_back(name) end\n"
                    "end\n"
                    "CurrentPanel():SetDelayTimer(0)"),
        "");
    PressHint();
    EXPECT_NE(target(), "");
    EXPECT_NE(target(), "teacup") << "never the last target twice when another qualifies; and the full-charge "
                                     "ring over the ready button leaves the press to the button";
    // The unknown name is reported in the log rather than stopping the hint.
    EXPECT_NE(game.ReadSaveFile("Log.html").find("no_such_object"), std::string::npos);

    // A click on the target cuts the circling short.
    int x = 0;
    int y = 0;
    ASSERT_TRUE(FieldPoint(game, target(), x, y));
    // No burst yet: the hint is still circling its target.
    EXPECT_FALSE(HasBurst(hint));
    game.Click(x, y);
    ASSERT_TRUE(game.Step());
    // A single frame after the click on the target, the hint bursts.
    EXPECT_TRUE(HasBurst(hint));
}

} // namespace

namespace
{

TEST_F(HintTest, WhileTheMusicBoxIsClosedTheHintLeadsToItsToolsThenToTheBoxThenToTheRing)
{
    Hint* hint = TheHint();
    // Clears the delay so every call gives a new hint, presses the button, and returns the name of
    // the field object at the hint's exact screen position.
    const auto hinted = [&]
    {
        std::string name;
        EXPECT_EQ(game.RunLua("CurrentPanel():SetDelayTimer(0)"), "");
        PressHint();
        game.OnGameThread(
            [&]
            {
                for (CGameObject* object : level->GetPlayField()->GetObjects())
                {
                    if (object->GetScrX() == hint->GetScrX() && object->GetScrY() == hint->GetScrY())
                        name = object->GetName();
                }
            });
        return name;
    };
    // Clicks every object to find in the layout, and each must leave the play field. Only the
    // music box puzzle is left to hint at.
    for (const SObject& object : ObjectsToFind(game, "AtticLayout"))
    {
        game.Click(object.opaqueX, object.opaqueY);
        ASSERT_TRUE(game.Step(2));
        game.OnGameThread([&] { EXPECT_FALSE(level->GetPlayField()->HasObject(object.name)) << object.name; });
    }
    // 30 frames let the last flights end before the first hint.
    ASSERT_TRUE(game.Step(30));
    const std::string firstTool = hinted();
    // With no tool taken yet, either tool may come first.
    EXPECT_TRUE(firstTool == "crank" || firstTool == "oil_can") << firstTool;
    PickUpTool(game, "crank");
    EXPECT_EQ(hinted(), "oil_can");
    PickUpTool(game, "oil_can");
    EXPECT_EQ(hinted(), "music_box");
    ApplyToolToMusicBox(game, "crank");
    ApplyToolToMusicBox(game, "oil_can");
    EXPECT_EQ(hinted(), "ring");
}

TEST_F(PanelTest, EscapeOnTheIngameMenuResumesTheLevelAsResumeDoes)
{
    constexpr int kEscape = 0x1B;
    // True only when the panel and the play field both match the given paused state.
    const auto levelStopped = [&](bool stopped)
    {
        bool both = false;
        game.OnGameThread([&] { both = panel->IsPaused() == stopped && level->GetPlayField()->IsPaused() == stopped; });
        return both;
    };
    const std::string levelName = CurrentScreenName(game);
    // Escape on the level opens the in-game menu and stops both the panel and the field.
    game.PressKey(kEscape, kEscape);
    ASSERT_TRUE(game.Step(10));
    ASSERT_EQ(game.EvalLua("IsIngameMenuShown()"), "true");
    ASSERT_TRUE(levelStopped(true));

    // A second Escape closes the menu as Resume does: the same screen, and both parts running
    // again.
    game.PressKey(kEscape, kEscape);
    ASSERT_TRUE(game.Step(10));
    EXPECT_EQ(game.EvalLua("IsIngameMenuShown()"), "false");
    EXPECT_EQ(CurrentScreenName(game), levelName);
    EXPECT_TRUE(levelStopped(false)) << "the panel and the play field run again";

    game.PressKey(kEscape, kEscape);
    ASSERT_TRUE(game.Step(10));
    EXPECT_EQ(game.EvalLua("IsIngameMenuShown()"), "true") << "Escape on the level opens the menu again";
}

TEST_F(PanelTest, ExitRestsThePanelUntilResumeAndExitToMenuEndsTheLevel)
{
    bool panelStopped = false;
    // After the Exit button the panel rests, and an Escape pressed while it rests must not open
    // the menu.
    game.OnGameThread([&] { panel->ButtonPress("Exit"); });
    game.PressKey(0x1B, 0x1B);
    ASSERT_TRUE(game.Step(2));
    game.OnGameThread([&] { panelStopped = panel->IsPaused(); });
    EXPECT_TRUE(panelStopped);
    EXPECT_EQ(game.EvalLua("IsIngameMenuShown()"), "false") << "a resting panel hears no Escape";

    // Answers other than "Resume", the empty one included, leave the panel resting.
    for (const char* other : {"SetPaused", "Exit", ""})
        game.OnGameThread([&] { panel->OnQuestionAnswer(other, 0); });
    game.OnGameThread([&] { panelStopped = panel->IsPaused(); });
    EXPECT_TRUE(panelStopped) << "other answers change nothing";

    // "Resume" wakes the panel, and Escape reaches the menu again.
    game.OnGameThread([&] { panel->OnQuestionAnswer("Resume", 0); });
    game.OnGameThread([&] { panelStopped = panel->IsPaused(); });
    EXPECT_FALSE(panelStopped);
    game.PressKey(0x1B, 0x1B);
    ASSERT_TRUE(game.Step(2));
    EXPECT_EQ(game.EvalLua("IsIngameMenuShown()"), "true") << "Escape is heard again";

    bool fieldStopped = false;
    game.OnGameThread(
        [&]
        {
            // "EXIT_TO_MENU" pauses the play field and ends the level, so the current screen is no
            // longer "Attic".
            panel->OnQuestionAnswer("EXIT_TO_MENU", 0);
            fieldStopped = level->GetPlayField()->IsPaused();
        });
    EXPECT_TRUE(fieldStopped);
    EXPECT_NE(CurrentScreenName(game), "Attic") << "the level finished: the script chose what follows";
}

TEST_F(PanelTest, ExitToMenuFadesAMenuInFromAFifthAndDestroysTheLevelWithItsFlightsAtOnce)
{
    // A click on the first object to find starts exactly one flight.
    const SObject first = ObjectsToFind(game, "AtticLayout").front();
    game.Click(first.opaqueX, first.opaqueY);
    ASSERT_TRUE(game.Step(2));
    std::vector<CGameObject*> flying;
    game.OnGameThread([&] { flying = level->GetFlyingObjects(); });
    ASSERT_EQ(flying.size(), 1u);
    // ExitToMenu kills the level and its flying object at once but leaves "Attic" as the current
    // screen until the next update.
    ASSERT_EQ(game.RunLua("play_field:GetLevelScreen():ExitToMenu()"), "");
    EXPECT_EQ(CurrentScreenName(game), "Attic") << "the current screen stays";
    game.OnGameThread(
        [&]
        {
            EXPECT_FALSE(level->IsAlive());
            EXPECT_FALSE((*flying.begin())->IsAlive());
            EXPECT_TRUE(level->GetPlayField()->IsPaused());
        });
    // The menu joins the entity manager at the end of the next update, which deletes the level.
    ASSERT_TRUE(game.Step());
    game.OnGameThread(
        [&]
        {
            const auto* menu = dynamic_cast<const CMenuScreen*>(Entities()->FindEntity("MenuScreen"));
            ASSERT_NE(menu, nullptr);
            EXPECT_FLOAT_EQ(menu->GetOpacity(), 0.2f);
            EXPECT_FALSE(menu->IsHidden());
        });
}

} // namespace
