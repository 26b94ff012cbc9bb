/*
 * Checks the demo game's generated data by loading it through the same decoders and engine classes
 * the game uses. Every PNG under Textures must decode, and the listed ones must have the listed
 * pixel size. Every Ogg sound, music track and the intro movie must open as a sample source with a
 * nonzero length. Every .psi particle file must load and emit live particles. Each level layout
 * script must run in Lua and describe objects and tasks that name each other consistently.
 */
#include "engine/oakParticleSystem.h"
#include "platform/audio/Audio.h"
#include "platform/image/Image.h"
#include "tests/engine/EngineTestFixture.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

// The demo game's pictures, sounds, particle descriptions and level layouts are made by the generators in
// tools/; these tests read what they wrote the way the game does.

namespace
{

namespace fs = std::filesystem;

// Comes from the build's OAK_DATA_DIR macro. FromGamePath joins script paths onto its parent, so a
// script path lands inside DataDir only when it starts with the data folder's own name.
const fs::path DataDir = OAK_DATA_DIR;

// Searches the folder and every subfolder. The match includes the dot and is case-sensitive, so
// ".PNG" is skipped. The order is whatever the directory iterator yields, and a missing folder
// makes the iterator throw.
std::vector<fs::path> FilesWithExtension(const fs::path& folder, const std::string& extension)
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().extension() == extension)
            files.push_back(entry.path());
    return files;
}

// Reads the whole file into memory and decodes from there. error is handed through so the caller
// can print the decoder's message.
bool Decode(const fs::path& file, platform::Image& image, std::string& error)
{
    const std::string bytes = test_support::ReadFile(file);
    return platform::DecodeImage(bytes.data(), bytes.size(), image, error);
}

//! A data path as the scripts write it ("data\\Textures\\...") turned into a file of the repository.
fs::path FromGamePath(std::string path)
{
    // Scripts use backslashes; turning them into '/' lets the path split into folders on every
    // platform.
    for (char& c : path)
        if (c == '\\')
            c = '/';
    return DataDir.parent_path() / path;
}

TEST(DemoDataTest, EveryPictureDecodesAtItsSize)
{
    // Only these files get a size check; any other PNG only has to decode with a positive width.
    // Keys are relative to Textures and use '/', matching the generic_string lookup below.
    const std::map<std::string, std::pair<int, int>> sizes = {
        {"screens/main_menu.png", {1024, 768}},
        {"screens/logo_background.png", {1024, 768}},
        {"screens/players.png", {1024, 768}},
        {"screens/load.png", {1024, 768}},
        {"screens/credits.png", {1024, 768}},
        {"screens/ending.png", {1024, 768}},
        {"screens/pause_veil.png", {1024, 768}},
        {"ui/panel_background.png", {1024, 168}},
        {"ui/button_menu_up.png", {260, 56}},
        {"ui/button_small_up.png", {120, 40}},
        {"levels/attic/background.png", {1024, 600}},
        {"levels/workshop/background.png", {1024, 600}},
        {"cursors/default.png", {32, 32}},
        {"cursors/hand.png", {32, 32}},
        {"cursors/icon.png", {64, 64}},
        {"particles/glow.png", {32, 32}},
    };
    const std::vector<fs::path> pictures = FilesWithExtension(DataDir / "Textures", ".png");
    // Fails early on an empty or half-generated Textures folder. It compares counts only, so it
    // does not prove that each listed file exists.
    ASSERT_GE(pictures.size(), sizes.size());
    for (const fs::path& file : pictures)
    {
        platform::Image image;
        std::string error;
        ASSERT_TRUE(Decode(file, image, error)) << file << ": " << error;
        EXPECT_GT(image.width, 0) << file;
        // generic_string uses '/' separators, so the lookup matches the map keys on Windows as
        // well.
        const auto expected = sizes.find(fs::relative(file, DataDir / "Textures").generic_string());
        if (expected != sizes.end())
        {
            EXPECT_EQ(std::make_pair(image.width, image.height), expected->second) << file;
        }
    }
}

TEST(DemoDataTest, EverySoundDecodes)
{
    std::vector<fs::path> sounds = FilesWithExtension(DataDir / "Sounds", ".ogg");
    for (const fs::path& file : FilesWithExtension(DataDir / "Music", ".ogg"))
        sounds.push_back(file);
    sounds.push_back(DataDir / "Movies" / "intro.ogg");
    // These names must exist as files, because the decode loop below only checks whatever files
    // happen to be present.
    for (const char* name : {"hint", "MouseOver", "OnButtonPress", "BtnPress", "BtnOver", "OnTitleLetterAppear"})
        EXPECT_TRUE(fs::exists(DataDir / "Sounds" / (std::string(name) + ".ogg"))) << name;
    for (const fs::path& file : sounds)
    {
        // ASSERT stops the test at the first file that fails to open and prints the audio layer's
        // last error.
        const auto source = platform::audio::AdrOpenSampleSource(file.string());
        ASSERT_TRUE(source) << file << ": " << platform::audio::LastError();
        EXPECT_GT(source->getLength(), 0) << file;
    }
}

// Gives each particle test a fresh engine from EngineTest, so every particle system is built while
// an engine instance exists.
class DemoParticleTest : public engine_test::EngineTest
{
};

TEST_F(DemoParticleTest, ParticleDescriptionsLoadAndEmit)
{
    const std::vector<fs::path> files = FilesWithExtension(DataDir / "ParticleSystem", ".psi");
    std::set<std::string> names;
    for (const fs::path& file : files)
    {
        names.insert(file.filename().string());
        // A wrong size is reported with the file name before the description is loaded.
        EXPECT_EQ(fs::file_size(file), 128u) << file;
        oakParticleSystem system(file.string().c_str(), nullptr);
        EXPECT_GT(system.info.nEmission, 0) << file;
        EXPECT_GT(system.info.fParticleLifeMax, 0.0f) << file;
        // Fires at (100, 100) and steps 30 frames of 0.04 s, 1.2 s in all. It keeps the peak live
        // count, because short-lived particles could all be gone by the last frame.
        system.FireAt(100.0f, 100.0f);
        int mostAlive = 0;
        for (int frame = 0; frame < 30; ++frame)
        {
            system.Update(0.04f);
            mostAlive = std::max(mostAlive, system.GetParticlesAlive());
        }
        EXPECT_GT(mostAlive, 0) << file;
    }
    // names holds bare file names, so these two may sit in any subfolder of ParticleSystem.
    EXPECT_TRUE(names.count("ObjectMoveTail.psi"));
    EXPECT_TRUE(names.count("HintNew.psi"));
}

//! Runs a layout script and hands its global table to check.
class LayoutTest : public ::testing::TestWithParam<std::pair<const char*, const char*>>
{
protected:
    // The parameter's first value names the script and the second names the global table. For
    // example, ("attic", "AtticLayout") runs Scripts/levels/attic_layout.lua and leaves
    // AtticLayout on top of the stack for the test to find with lua_gettop. On a load failure the
    // Lua error message at -1 is printed.
    void SetUp() override
    {
        L = luaL_newstate();
        const fs::path file = DataDir / "Scripts" / "levels" / (std::string(GetParam().first) + "_layout.lua");
        ASSERT_EQ(luaL_dofile(L, file.string().c_str()), 0) << lua_tostring(L, -1);
        lua_getglobal(L, GetParam().second);
        ASSERT_TRUE(lua_istable(L, -1));
    }
    void TearDown() override { lua_close(L); }

    // Pushes table[name], copies it and pops it, so the stack ends as it began. lua_isstring also
    // accepts numbers, which come back as text; that is how x and y are read. A missing or
    // non-string value gives "".
    std::string Field(int table, const char* name)
    {
        lua_getfield(L, table, name);
        const std::string value = lua_isstring(L, -1) ? lua_tostring(L, -1) : "";
        lua_pop(L, 1);
        return value;
    }

    lua_State* L = nullptr;
};

TEST_P(LayoutTest, ObjectsStandInThePlayFieldAndBelongToTheirTasks)
{
    // SetUp left the layout table on top, so its absolute index is the stack height.
    const int layout = lua_gettop(L);
    EXPECT_TRUE(fs::exists(FromGamePath(Field(layout, "background"))));

    // Maps each object name to the task its own entry names. The task loop below checks that map
    // against the tasks' object lists.
    std::map<std::string, std::string> taskOf;
    lua_getfield(L, layout, "objects");
    // Reads the array part 1, 2, … until the first nil, so a hole in the array ends the scan
    // early.
    for (int i = 1;; ++i)
    {
        lua_rawgeti(L, -1, i);
        if (lua_isnil(L, -1))
        {
            lua_pop(L, 1);
            break;
        }
        const int object = lua_gettop(L);
        const std::string name = Field(object, "name");
        platform::Image image;
        std::string error;
        EXPECT_TRUE(Decode(FromGamePath(Field(object, "texture")), image, error)) << name << ": " << error;
        // A missing x or y gives "", and std::stod throws on it, which fails the test.
        const double x = std::stod(Field(object, "x")), y = std::stod(Field(object, "y"));
        // The play field is 1024 x 600, the size of the level backgrounds listed above. The bounds
        // are strict, so a coordinate of 0 or on the far edge fails.
        EXPECT_TRUE(x > 0 && x < 1024 && y > 0 && y < 600) << name;
        taskOf[name] = Field(object, "task");
        lua_pop(L, 1);
    }
    lua_pop(L, 1);

    int taskCount = 0;
    lua_getfield(L, layout, "tasks");
    // taskCount rises with i, so when the nil at index n + 1 ends the loop it equals n, the number
    // of tasks. For example, 8 tasks break at i = 9 with taskCount 8.
    for (int i = 1;; ++i, ++taskCount)
    {
        lua_rawgeti(L, -1, i);
        if (lua_isnil(L, -1))
        {
            lua_pop(L, 1);
            break;
        }
        const int task = lua_gettop(L);
        const std::string name = Field(task, "name");
        EXPECT_FALSE(Field(task, "key").empty()) << name;
        lua_getfield(L, task, "objects");
        // lua_objlen gives the length of the task's objects list, and the inner loop reads that
        // many entries.
        const size_t count = lua_objlen(L, -1);
        EXPECT_GT(count, 0u) << name;
        for (size_t k = 1; k <= count; ++k)
        {
            lua_rawgeti(L, -1, int(k));
            const std::string object = lua_tostring(L, -1);
            // Each object listed by a task must name that task itself. An object missing from the
            // objects table maps to "" through operator[], so it fails too.
            EXPECT_EQ(taskOf[object], name) << object;
            lua_pop(L, 1);
        }
        // Pops the task's objects list and then the task table.
        lua_pop(L, 2);
    }
    EXPECT_GE(taskCount, 8);
}

// One run per level: its script stem and the global table that script defines.
INSTANTIATE_TEST_SUITE_P(Levels, LayoutTest,
                         ::testing::Values(std::make_pair("attic", "AtticLayout"),
                                           std::make_pair("workshop", "WorkshopLayout")));

} // namespace
