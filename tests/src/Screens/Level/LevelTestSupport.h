#pragma once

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

inline TarnFramework::CEntityManager* Entities()
{
    return TarnFramework::CEngine::GetInstance()->GetEntityManager();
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

} // namespace level_test
