/*
 * Shared helpers for the level tests: they reach the current level through the game manager
 * singleton, open demo levels through the Lua function load_level, and provide the attic fixture.
 * The fixture starts the game driver and asserts that a level screen is current. Other helpers
 * read a level's layout table through Lua and decode its pictures, and search outward from an
 * object's screen point for pixels that hit-test back to it. They also find the pixels an object
 * changes by comparing frames drawn with and without it, and probe hit-tests and the resting mouse
 * at those pixels. Game state is read or changed only inside game.OnGameThread; mouse moves,
 * clicks and frame steps happen outside it.
 */
#include "tests/src/Screens/Level/LevelTestSupport.h"

#include "src/Base/GameManager/CGameManager.h"

#include "framework/bellwright/CAnimation.h"
#include "framework/bellwright/CSingleton.h"
#include "framework/tarn/CEngine.h"
#include "platform/Paths.h"
#include "tests/support/TestFiles.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace level_test
{

CLevelScreen* CurrentLevel()
{
    // dynamic_cast yields null when the current screen is not a level screen; AtticTest::SetUp
    // asserts against that.
    return dynamic_cast<CLevelScreen*>(Bellwright::CSingleton<CGameManager>::Instance()->GetCurrentScreen());
}

std::string CurrentScreenName(testing_support::GameDriver& game)
{
    // The Lua and/or chain returns '' when there is no current screen.
    return game.EvalLua("GM:GetCurrentScreen() and GM:GetCurrentScreen():GetName() or ''");
}

TarnFramework::CEntityManager* Entities()
{
    return TarnFramework::CEngine::GetInstance()->GetEntityManager();
}

std::string OpenDemoLevel(testing_support::GameDriver& game, const std::string& level, const std::string& scriptFile)
{
    // Clears AfterScreen.PLAYERS, destroys the current screen, then calls load_level, returning
    // the script error or "". The arguments are spliced into single-quoted Lua strings: a C++
    // literal "data\\\\Scripts" is the text data\\Scripts, which Lua reads as data\Scripts.
    return game.RunLua("AfterScreen.PLAYERS = nil\n"
                       "GM:GetCurrentScreen():Destroy()\n"
                       "load_level('" +
                       level + "', '" + scriptFile + "')\n");
}

void OpenAttic(testing_support::GameDriver& game)
{
    // One step and the skipped opening come before the level is opened; two more steps let the
    // level become the current screen.
    ASSERT_TRUE(game.Step());
    ASSERT_TRUE(game.SkipOpening());
    ASSERT_EQ(OpenDemoLevel(game, "Attic", "data\\\\Scripts\\\\levels\\\\attic.lua"), "");
    ASSERT_TRUE(game.Step(2));
}

// The options are handed to the driver, which SetUp then starts.
AtticTest::AtticTest(testing_support::SGameRunOptions options) : game(std::move(options)) {}

void AtticTest::SetUp()
{
    ASSERT_TRUE(game.Start());
    // Opening the attic may fail fatally; the wrapper stops SetUp before level is read.
    ASSERT_NO_FATAL_FAILURE(OpenAttic(game));
    game.OnGameThread([this] { level = CurrentLevel(); });
    ASSERT_NE(level, nullptr);
}

std::string JournalCallbacks()
{
    // Replaces each listed CurrentLevel callback with a wrapper that appends the callback's name
    // to journal, plus ":" and the first argument (its GetName() for userdata, tostring
    // otherwise), then calls the callback it replaced, if any. A found key thus records
    // "OnObjectFound:key".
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

std::string TakeJournal(testing_support::GameDriver& game)
{
    // Returns the journal's entries joined by spaces and then empties it, so each call sees only
    // entries since the last one.
    const std::string text = game.EvalLua("table.concat(journal, ' ')");
    EXPECT_EQ(game.RunLua("journal = {}"), "");
    return text;
}

platform::Image ReadPicture(const std::string& dataPath)
{
    // Data paths use backslashes; they become slashes and are read relative to the executable's
    // folder.
    std::string path = dataPath;
    for (char& c : path)
        c = c == '\\' ? '/' : c;
    const std::string bytes = test_support::ReadFile(platform::ExecutableFolder() + path);
    platform::Image image;
    std::string error;
    EXPECT_TRUE(platform::DecodeImage(bytes.data(), bytes.size(), image, error)) << path << ": " << error;
    return image;
}

std::vector<SObject> ObjectsToFind(testing_support::GameDriver& game, const std::string& layout)
{
    // Lists each layout object whose role is 'find' as one line "name texture x y", so names and
    // texture paths must not contain spaces.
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
        // The picture is centred on the object's point: a 40 by 20 picture at (100, 50) spans from
        // (80, 40), so dx = px - 20.
        const int left = object.x - picture.width / 2;
        const int top = object.y - picture.height / 2;
        long best = -1;
        for (int py = 0; py < picture.height; ++py)
        {
            for (int px = 0; px < picture.width; ++px)
            {
                // The alpha is the top byte of each 32-bit pixel.
                const std::uint32_t alpha = picture.pixels[py * picture.width + px] >> 24;
                const long dx = left + px - object.x;
                const long dy = top + py - object.y;
                // Keeps the fully opaque pixel nearest the object's point; on equal distance the
                // first in row order stays.
                if (alpha == 0xFF && (best < 0 || dx * dx + dy * dy < best))
                {
                    best = dx * dx + dy * dy;
                    object.opaqueX = left + px;
                    object.opaqueY = top + py;
                }
                // Keeps the first fully transparent pixel in row order; a negative clearX marks it
                // as not yet set.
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

bool FindClickablePoint(testing_support::GameDriver& game, const CGameObject* object,
                        const std::function<CGameObject*(const oakVector&)>& search, int& x, int& y)
{
    bool found = false;
    game.OnGameThread(
        [&]
        {
            // Searches a 161 by 161 square around the object's screen point.
            const int cx = static_cast<int>(object->GetScrX());
            const int cy = static_cast<int>(object->GetScrY());
            long best = -1;
            for (int dy = -80; dy <= 80; ++dy)
            {
                for (int dx = -80; dx <= 80; ++dx)
                {
                    const long distance = static_cast<long>(dx) * dx + static_cast<long>(dy) * dy;
                    // A point that cannot beat the best distance is skipped before search is
                    // called, so each call can only improve the result.
                    if ((best >= 0 && distance >= best) || search(oakVector(cx + dx, cy + dy)) != object)
                        continue;
                    best = distance;
                    x = cx + dx;
                    y = cy + dy;
                }
            }
            // true only when some point in the square hit-tests to the object; x and y are then
            // its nearest such point.
            found = best >= 0;
        });
    return found;
}

std::vector<SScreenPoint> SeenPixels(testing_support::GameDriver& game, CGameObject* object)
{
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    game.OnGameThread(
        [&]
        {
            const Bellwright::CAnimation* picture = object->GetAnimation();
            float hotX = 0.0f;
            float hotY = 0.0f;
            picture->GetHotSpot(&hotX, &hotY);
            // The picture's rectangle on the screen, a pixel wider all round; an unturned picture is assumed.
            left = static_cast<int>(std::floor(object->GetScrX() - hotX * object->GetScrScaleX())) - 1;
            top = static_cast<int>(std::floor(object->GetScrY() - hotY * object->GetScrScaleY())) - 1;
            width = static_cast<int>(std::ceil(picture->width * object->GetScrScaleX())) + 3;
            height = static_cast<int>(std::ceil(picture->height * object->GetScrScaleY())) + 3;
        });
    // Parks the mouse at (1020, 4) so the cursor sits in the same place in both captures.
    game.MoveMouse(1020, 4);
    EXPECT_TRUE(game.Step());
    const std::vector<DWORD> shown = game.Pixels(left, top, width, height);
    // The same box is captured with the object hidden, then the object is shown again.
    game.OnGameThread([&] { object->SetVisible(false); });
    EXPECT_TRUE(game.Step());
    const std::vector<DWORD> hidden = game.Pixels(left, top, width, height);
    game.OnGameThread([&] { object->SetVisible(true); });
    EXPECT_TRUE(game.Step());
    std::vector<SScreenPoint> seen;
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            const DWORD p = shown[static_cast<std::size_t>(y * width + x)];
            const DWORD q = hidden[static_cast<std::size_t>(y * width + x)];
            // A pixel counts as seen when its largest channel change exceeds 40: (200, 100, 50)
            // against (170, 100, 50) changes by 30 and is left out.
            const int change = std::max({std::abs(int(GETR(p)) - int(GETR(q))), std::abs(int(GETG(p)) - int(GETG(q))),
                                         std::abs(int(GETB(p)) - int(GETB(q)))});
            if (change > 40)
                seen.push_back({left + x, top + y});
        }
    }
    return seen;
}

std::vector<SScreenPoint> PointsMissing(testing_support::GameDriver& game, const CGameObject* object,
                                        const std::vector<SScreenPoint>& points,
                                        const std::function<CGameObject*(const oakVector&)>& search)
{
    std::vector<SScreenPoint> missing;
    game.OnGameThread(
        [&]
        {
            for (const SScreenPoint& point : points)
            {
                // Every point is hit-tested in one game-thread call, with no frames stepped
                // between.
                if (search(oakVector(static_cast<float>(point.x), static_cast<float>(point.y))) != object)
                    missing.push_back(point);
            }
        });
    return missing;
}

std::vector<SScreenPoint> PointsMissedByTheMouse(testing_support::GameDriver& game, const CGameObject* object,
                                                 const std::vector<SScreenPoint>& points,
                                                 const std::function<CGameObject*()>& underMouse)
{
    std::vector<SScreenPoint> missed;
    for (const SScreenPoint& point : points)
    {
        // Only points whose x and y are both multiples of 3 are probed, since each probe moves the
        // mouse and steps a frame.
        if (point.x % 3 != 0 || point.y % 3 != 0)
            continue;
        game.MoveMouse(point.x, point.y);
        EXPECT_TRUE(game.Step());
        CGameObject* found = nullptr;
        // The object under the mouse is read after the step so the move has been handled.
        game.OnGameThread([&] { found = underMouse(); });
        if (found != object)
            missed.push_back(point);
    }
    return missed;
}

std::vector<std::string> ObjectsToClick(testing_support::GameDriver& game, const std::string& layout)
{
    // Lists every layout object whose role is not 'reveal', space-separated, so names must not
    // contain spaces.
    const std::string listing = game.EvalLua("(function() local t = {} for _, o in ipairs(" + layout +
                                             ".objects) do if o.role ~= 'reveal' then table.insert(t, o.name) end "
                                             "end return table.concat(t, ' ') end)()");
    std::vector<std::string> names;
    std::istringstream words(listing);
    std::string name;
    while (words >> name)
        names.push_back(name);
    return names;
}

bool FieldPoint(testing_support::GameDriver& game, const std::string& name, int& x, int& y)
{
    CGameObject* object = nullptr;
    CPlayField* field = nullptr;
    game.OnGameThread(
        [&]
        {
            field = CurrentLevel()->GetPlayField();
            // A name the field lacks gives false without a search.
            object = field->HasObject(name) ? field->GetObject(name) : nullptr;
        });
    return object && FindClickablePoint(
                         game, object, [field](const oakVector& p) { return field->FindObjectByPos(p); }, x, y);
}

bool InventoryPoint(testing_support::GameDriver& game, const std::string& name, int& x, int& y)
{
    CGameObject* tool = nullptr;
    CInventory* inventory = nullptr;
    game.OnGameThread(
        [&]
        {
            inventory = CurrentLevel()->GetInventory();
            // Only a name the inventory counts as a tool is looked up; its m_tool handle gives the
            // object.
            tool = inventory->IsTool(name) ? inventory->GetToolInfo(name).m_tool.Get() : nullptr;
        });
    return tool &&
           FindClickablePoint(
               game, tool,
               [inventory](const oakVector& p) { return FindGameObjectAt(p, inventory->GetObjectList(), {}); }, x, y);
}

void PickUpTool(testing_support::GameDriver& game, const std::string& name)
{
    int x = 0;
    int y = 0;
    ASSERT_TRUE(FieldPoint(game, name, x, y)) << name;
    game.Click(x, y);
    // The click is followed by 2 + 40 frames before the tool is expected in the inventory.
    ASSERT_TRUE(game.Step(2 + 40));
}

void ApplyToolToMusicBox(testing_support::GameDriver& game, const std::string& name)
{
    int x = 0;
    int y = 0;
    // The tool is selected in the inventory, then the mouse rests on the music box for a frame
    // before the click applies it.
    ASSERT_TRUE(InventoryPoint(game, name, x, y)) << name;
    game.Click(x, y);
    ASSERT_TRUE(game.Step(2));
    ASSERT_TRUE(FieldPoint(game, "music_box", x, y));
    game.MoveMouse(x, y);
    ASSERT_TRUE(game.Step());
    game.Click(x, y);
    ASSERT_TRUE(game.Step(2));
}

void PlayToolPuzzle(testing_support::GameDriver& game)
{
    // Both tools are picked up before either is applied, crank first.
    PickUpTool(game, "crank");
    PickUpTool(game, "oil_can");
    ApplyToolToMusicBox(game, "crank");
    ApplyToolToMusicBox(game, "oil_can");
}

} // namespace level_test
