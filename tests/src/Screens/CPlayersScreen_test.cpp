#include "src/Screens/CPlayersScreen.h"

#include "framework/services/ScriptBinding.h"
#include "framework/tarn/CListboxEntity.h"
#include "tests/support/GameDriver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The players screen in the real program: a test start-up script makes the profiles and the screen, the test
// reads the list box and clicks its rows.

using testing_support::CGameFolder;
using testing_support::GameDriver;
using testing_support::SGameRunOptions;

namespace
{

// Open(count, current) makes the profiles P00, P01, ... (current: the index of the current one, or nil) and a
// players screen over them, shown and current; earlier profiles and screens go first.
const char* const kScript = R"(
screen = nil
function PreloadSounds() end
function RegisterConsoleCommands() end
function StartApplication() end
function ScreenDidFinish(screen) end
local function Name(i) return string.format('P%02d', i) end
function Open(count, current)
    if screen then screen:Destroy() end
    for i = 0, 40 do GM:DeletePlayer(Name(i)) end
    for i = 0, count - 1 do GM:AddPlayer(Name(i)) end
    GM:SetCurrPlayer(current and Name(current) or '', true)
    screen = CreatePlayersScreen()
    screen:Show()
    GM:SetCurrentScreen(screen)
end
)";

//! What the list shows: its rows, the highlighted row, and the screen's own view of it.
struct SListState
{
    std::vector<std::string> rows;
    int highlighted = -1;
    int offset = -1;
    std::string selected;
    bool up = false;
    bool down = false;
};

class CPlayersScreenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_folder.Replace("data/Scripts/GameInit.lua", kScript);
        SGameRunOptions options;
        options.gameFolder = m_folder.Path();
        game = std::make_unique<GameDriver>(options);
        ASSERT_TRUE(game->Start());
        ASSERT_TRUE(game->Step());
    }

    void Open(int count, const std::string& current)
    {
        ASSERT_EQ(game->RunLua("Open(" + std::to_string(count) + ", " + current + ")"), "");
        ASSERT_TRUE(game->Step(2)); // the screen joins at the end of the first frame and updates in the second
    }

    SListState State()
    {
        SListState state;
        game->OnGameThread(
            [&]
            {
                lua_State* L = Bellwright::CScriptManager::Instance()->GetState();
                const auto* screen = luabind::object_cast<CPlayersScreen*>(luabind::globals(L)["screen"]);
                const TarnFramework::CListboxEntity* list = screen->GetListBox();
                for (int i = 0; i < list->GetItemCount(); ++i)
                    state.rows.push_back(list->GetItem(i).m_text);
                state.highlighted = list->GetSelection();
                state.offset = screen->GetScrollOffset();
                state.selected = screen->GetSelectedPlayer();
                state.up = screen->ScrollUpEnabled();
                state.down = screen->ScrollDownEnabled();
            });
        return state;
    }

    //! Clicks the middle of a row of the list.
    void ClickRow(int row)
    {
        float x = 0.0f;
        float y = 0.0f;
        game->OnGameThread(
            [&]
            {
                lua_State* L = Bellwright::CScriptManager::Instance()->GetState();
                const auto* screen = luabind::object_cast<CPlayersScreen*>(luabind::globals(L)["screen"]);
                const TarnFramework::CListboxEntity* list = screen->GetListBox();
                x = list->GetScrX();
                y = list->GetScrY() - 185.0f + (static_cast<float>(row) + 0.5f) * list->GetItemHeight();
            });
        game->Click(static_cast<int>(x), static_cast<int>(y));
        ASSERT_TRUE(game->Step(2));
    }

    static std::vector<std::string> Names(int first, int count)
    {
        std::vector<std::string> names;
        for (int i = first; i < first + count; ++i)
            names.push_back((i < 10 ? "P0" : "P") + std::to_string(i));
        return names;
    }

    std::unique_ptr<GameDriver> game;

private:
    CGameFolder m_folder;
};

TEST_F(CPlayersScreenTest, TheCurrentPlayerIsSelectedAndScrolledIntoView)
{
    struct SCase
    {
        int count;
        const char* current;
        int offset;
        int highlighted;
        std::string selected;
        bool up;
        bool down;
    };
    const SCase cases[] = {
        {3, "1", 0, 1, "P01", false, false},  {25, "23", 14, 9, "P23", true, true},
        {24, "23", 14, 9, "P23", true, false}, {12, "nil", 0, 0, "P00", false, true},
        {0, "nil", 0, -1, "", false, false},
    };
    for (const SCase& c : cases)
    {
        Open(c.count, c.current);
        const SListState state = State();
        const std::string name = std::to_string(c.count) + " players, current " + c.current;
        EXPECT_EQ(state.rows, Names(c.offset, std::min(10, c.count))) << name;
        EXPECT_EQ(state.offset, c.offset) << name;
        EXPECT_EQ(state.highlighted, c.highlighted) << name;
        EXPECT_EQ(state.selected, c.selected) << name << ": without a current player, the first row from the first update";
        EXPECT_EQ(state.up, c.up) << name;
        EXPECT_EQ(state.down, c.down) << name;
    }
    EXPECT_EQ(game->RunLua("screen:PerformOK()"), "");
    EXPECT_EQ(game->EvalLua("GM:GetCurrPlayer()"), "nil") << "no players: an empty name makes none current";
}

TEST_F(CPlayersScreenTest, AClickedRowStaysSelectedWhileTheListScrollsWithinItsRows)
{
    Open(12, "0");
    ClickRow(2);
    EXPECT_EQ(State().selected, "P02");

    struct SStep
    {
        const char* call;
        int offset;
        int highlighted;
    };
    // Calls past either end leave the window on the list.
    const SStep steps[] = {{"ScrollDown", 1, 1}, {"ScrollDown", 2, 0},  {"ScrollDown", 2, 0},
                           {"ScrollUp", 1, 1},   {"ScrollUp", 0, 2},    {"ScrollUp", 0, 2}};
    for (const SStep& s : steps)
    {
        ASSERT_EQ(game->RunLua(std::string("screen:") + s.call + "()"), "");
        ASSERT_TRUE(game->Step());
        const SListState state = State();
        EXPECT_EQ(state.offset, s.offset) << s.call;
        EXPECT_EQ(state.highlighted, s.highlighted) << s.call;
        EXPECT_EQ(state.rows, Names(s.offset, 10)) << s.call;
        EXPECT_EQ(state.selected, "P02") << s.call;
    }

    // Scrolled so that the selection leaves the window: nothing is highlighted, the selection stays.
    Open(25, "0");
    ClickRow(0);
    ASSERT_EQ(game->RunLua("screen:ScrollDown()"), "");
    ASSERT_TRUE(game->Step());
    EXPECT_EQ(State().highlighted, -1);
    EXPECT_EQ(State().selected, "P00");

    ASSERT_EQ(game->RunLua("screen:ScrollUp() screen:PerformOK()"), "");
    EXPECT_EQ(game->EvalLua("GM:GetCurrPlayer().name"), "P00");
    ClickRow(5);
    ASSERT_EQ(game->RunLua("screen:PerformOK()"), "");
    EXPECT_EQ(game->EvalLua("GM:GetCurrPlayer().name"), "P05");
}

} // namespace
