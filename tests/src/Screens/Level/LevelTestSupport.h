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

#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

// Levels played through the real program (see tests/support/GameDriver.h) at 20 ms a frame.

namespace level_test
{

constexpr float kFrame = 0.02f;

//! The level that is the current screen; null when the current screen is none.
inline CLevelScreen* CurrentLevel()
{
    return dynamic_cast<CLevelScreen*>(Bellwright::CSingleton<CGameManager>::Instance()->GetCurrentScreen());
}

//! The name of the current screen ("" when none).
inline std::string CurrentScreenName(testing_support::GameDriver& game)
{
    return game.EvalLua("GM:GetCurrentScreen() and GM:GetCurrentScreen():GetName() or ''");
}

inline TarnFramework::CEntityManager* Entities()
{
    return TarnFramework::CEngine::GetInstance()->GetEntityManager();
}

//! Opens a level of the demo straight from the players screen the game starts with: the players screen goes
//! without leading anywhere, and "load_level" opens the level. The script error comes back, "" when none.
inline std::string OpenDemoLevel(testing_support::GameDriver& game, const std::string& level,
                                 const std::string& scriptFile)
{
    return game.RunLua("AfterScreen.PLAYERS = nil\n"
                       "GM:GetCurrentScreen():Destroy()\n"
                       "load_level('" + level + "', '" + scriptFile + "')\n");
}

//! Runs the started game into the attic: the opening skipped with keys, the level opened from the players screen.
inline void OpenAttic(testing_support::GameDriver& game)
{
    ASSERT_TRUE(game.Step());
    ASSERT_TRUE(game.SkipOpening());
    ASSERT_EQ(OpenDemoLevel(game, "Attic", "data\\\\Scripts\\\\levels\\\\attic.lua"), "");
    ASSERT_TRUE(game.Step(2));
}

//! Lua that wraps the callbacks of the level's script object (the global "CurrentLevel") so that each call is
//! noted in the global list "journal" as "<callback>" or "<callback>:<first argument>", objects by their names.
//! "OnUpdate" and "OnMouseMove" are left out: they come every frame.
inline std::string JournalCallbacks()
{
    return "journal = {}\n"
           "local function Name(value)\n"
           "    if type(value) == 'userdata' then return value:GetName() end\n"
           "    return tostring(value)\n"
           "end\n"
           "for _, callback in ipairs({'OnObjectMouseEnter', 'OnObjectMouseLeave', 'OnObjectMouseDown',\n"
           "        'OnObjectMouseUp', 'OnObjectFound', 'OnLastItemFound', 'OnObjectReachPanel', 'OnAllItemsFound',\n"
           "        'OnButtonPress', 'OnClose', 'OnDestroy'}) do\n"
           "    local original = CurrentLevel[callback]\n"
           "    CurrentLevel[callback] = function(self, ...)\n"
           "        local note = callback\n"
           "        if select('#', ...) > 0 then note = note .. ':' .. Name((...)) end\n"
           "        table.insert(journal, note)\n"
           "        if original then return original(self, ...) end\n"
           "    end\n"
           "end\n";
}

//! The journal as one text, entries joined by blanks; emptied afterwards.
inline std::string TakeJournal(testing_support::GameDriver& game)
{
    const std::string text = game.EvalLua("table.concat(journal, ' ')");
    EXPECT_EQ(game.RunLua("journal = {}"), "");
    return text;
}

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

inline platform::Image ReadPicture(const std::string& dataPath)
{
    std::string path = dataPath;
    for (char& c : path)
        c = c == '\\' ? '/' : c;
    const std::string bytes = test_support::ReadFile(platform::ExecutableFolder() + path);
    platform::Image image;
    std::string error;
    EXPECT_TRUE(platform::DecodeImage(bytes.data(), bytes.size(), image, error)) << path << ": " << error;
    return image;
}

//! The objects of the layout table (e.g. "AtticLayout") whose role is "find", in layout order.
inline std::vector<SObject> ObjectsToFind(testing_support::GameDriver& game, const std::string& layout)
{
    const std::string listing =
        game.EvalLua("(function() local t = {} for _, o in ipairs(" + layout +
                     ".objects) do if o.role == 'find' then table.insert(t, table.concat({o.name, o.texture, o.x, "
                     "o.y}, ' ')) end end return table.concat(t, '\\n') end)()");
    std::vector<SObject> objects;
    std::istringstream lines(listing);
    std::string line;
    while (std::getline(lines, line))
    {
        SObject object;
        std::string texture;
        std::istringstream(line) >> object.name >> texture >> object.x >> object.y;
        const platform::Image picture = ReadPicture(texture);
        const int left = object.x - picture.width / 2;
        const int top = object.y - picture.height / 2;
        long best = -1;
        for (int py = 0; py < picture.height; ++py)
        {
            for (int px = 0; px < picture.width; ++px)
            {
                const std::uint32_t alpha = picture.pixels[py * picture.width + px] >> 24;
                const long dx = left + px - object.x;
                const long dy = top + py - object.y;
                if (alpha == 0xFF && (best < 0 || dx * dx + dy * dy < best))
                {
                    best = dx * dx + dy * dy;
                    object.opaqueX = left + px;
                    object.opaqueY = top + py;
                }
                if (alpha == 0 && object.clearX < 0)
                {
                    object.clearX = left + px;
                    object.clearY = top + py;
                }
            }
        }
        objects.push_back(object);
    }
    return objects;
}

//! The screen point nearest to object's screen position at which search finds object; false when there is none
//! within 80 pixels. Runs on the game's thread.
inline bool FindClickablePoint(testing_support::GameDriver& game, const CGameObject* object,
                               const std::function<CGameObject*(const oakVector&)>& search, int& x, int& y)
{
    bool found = false;
    game.OnGameThread(
        [&]
        {
            const int cx = static_cast<int>(object->GetScrX());
            const int cy = static_cast<int>(object->GetScrY());
            long best = -1;
            for (int dy = -80; dy <= 80; ++dy)
            {
                for (int dx = -80; dx <= 80; ++dx)
                {
                    const long distance = static_cast<long>(dx) * dx + static_cast<long>(dy) * dy;
                    if ((best >= 0 && distance >= best) || search(oakVector(cx + dx, cy + dy)) != object)
                        continue;
                    best = distance;
                    x = cx + dx;
                    y = cy + dy;
                }
            }
            found = best >= 0;
        });
    return found;
}

//! A point of the play field's object of that name where a click finds it.
inline bool FieldPoint(testing_support::GameDriver& game, const std::string& name, int& x, int& y)
{
    CGameObject* object = nullptr;
    CPlayField* field = nullptr;
    game.OnGameThread(
        [&]
        {
            field = CurrentLevel()->GetPlayField();
            object = field->HasObject(name) ? field->GetObject(name) : nullptr;
        });
    return object && FindClickablePoint(
                         game, object, [field](const oakVector& p) { return field->FindObjectByPos(p); }, x, y);
}

//! A point of the inventory's tool of that name where a click finds it.
inline bool InventoryPoint(testing_support::GameDriver& game, const std::string& name, int& x, int& y)
{
    CGameObject* tool = nullptr;
    CInventory* inventory = nullptr;
    game.OnGameThread(
        [&]
        {
            inventory = CurrentLevel()->GetInventory();
            tool = inventory->IsTool(name) ? inventory->GetToolInfo(name).m_tool : nullptr;
        });
    return tool &&
           FindClickablePoint(
               game, tool,
               [inventory](const oakVector& p) { return FindGameObjectAt(p, inventory->GetObjectList(), {}); }, x, y);
}

//! Picks the attic's tool up (a click in the scene) and waits for its flight into the inventory.
inline void PickUpTool(testing_support::GameDriver& game, const std::string& name)
{
    int x = 0;
    int y = 0;
    ASSERT_TRUE(FieldPoint(game, name, x, y)) << name;
    game.Click(x, y);
    ASSERT_TRUE(game.Step(2 + 40));
}

//! Takes the tool from the inventory and applies it to the music box.
inline void ApplyToolToMusicBox(testing_support::GameDriver& game, const std::string& name)
{
    int x = 0;
    int y = 0;
    ASSERT_TRUE(InventoryPoint(game, name, x, y)) << name;
    game.Click(x, y);
    ASSERT_TRUE(game.Step(2));
    ASSERT_TRUE(FieldPoint(game, "music_box", x, y));
    game.MoveMouse(x, y);
    ASSERT_TRUE(game.Step());
    game.Click(x, y);
    ASSERT_TRUE(game.Step(2));
}

//! Plays the attic's tool puzzle: the crank and the oil can into the inventory, each applied to the music box,
//! which opens and shows the ring (then in the play field, ready to be found).
inline void PlayToolPuzzle(testing_support::GameDriver& game)
{
    PickUpTool(game, "crank");
    PickUpTool(game, "oil_can");
    ApplyToolToMusicBox(game, "crank");
    ApplyToolToMusicBox(game, "oil_can");
}

} // namespace level_test
