#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

// Everything the game's data names must be there: the files that scripts, XML files and the resource script name,
// the string keys of the texts, the sounds that scripts play and the resource-script entries that others name.

namespace
{

namespace fs = std::filesystem;

const fs::path DataDir = OAK_DATA_DIR;

struct SSource
{
    std::string name; //!< relative to the game folder, for the messages
    std::string text;
};

//! Every file of data/ with one of the extensions, read whole.
std::vector<SSource> Sources(const std::set<std::string>& extensions)
{
    std::vector<SSource> sources;
    for (const auto& entry : fs::recursive_directory_iterator(DataDir))
        if (entry.is_regular_file() && extensions.count(entry.path().extension().string()))
            sources.push_back({fs::relative(entry.path(), DataDir.parent_path()).string(),
                               test_support::ReadFile(entry.path())});
    return sources;
}

//! The first capture of every match of pattern in text; in script strings "\\" stands for one backslash.
std::vector<std::string> Captures(const std::string& text, const std::regex& pattern)
{
    std::vector<std::string> found;
    for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it)
        found.push_back(std::regex_replace((*it)[1].str(), std::regex(R"(\\\\)"), "\\"));
    return found;
}

fs::path GameFile(std::string path)
{
    for (char& c : path)
        if (c == '\\')
            c = '/';
    return DataDir.parent_path() / path;
}

//! The file, or, for the first part of a name that a script completes (".../button_menu_" .. state .. ".png"),
//! a file whose name begins with it.
bool FileOrBeginningOfOne(const fs::path& path)
{
    if (fs::is_regular_file(path))
        return true;
    const std::string text = path.string();
    const std::string::size_type slash = text.rfind('/');
    const fs::path folder = text.substr(0, slash);
    const std::string leaf = text.substr(slash + 1);
    if (!fs::is_directory(folder))
        return false;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().filename().string().rfind(leaf, 0) == 0)
            return true;
    return false;
}

TEST(DataReferencesTest, EveryFileThatTheDataNamesExists)
{
    // A quoted data path in scripts and the resource script, or one between the tags of an XML file.
    const std::regex quoted(R"re(["']((?:data)[\\/][^"']+)["'])re");
    const std::regex betweenTags(R"(>\s*(data[\\/][^<\s]+)\s*<)");
    int named = 0;
    for (const SSource& source : Sources({".lua", ".res", ".xml"}))
    {
        std::vector<std::string> paths = Captures(source.text, quoted);
        const std::vector<std::string> tagged = Captures(source.text, betweenTags);
        paths.insert(paths.end(), tagged.begin(), tagged.end());
        for (const std::string& path : paths)
        {
            ++named;
            EXPECT_TRUE(FileOrBeginningOfOne(GameFile(path))) << source.name << " names the missing file " << path;
        }
    }
    EXPECT_GT(named, 50) << "the data names its pictures, fonts, sounds, particle files, paths and levels";
}

TEST(DataReferencesTest, EveryStringKeyThatTheScriptsNameIsInTheStringTable)
{
    const std::string table = test_support::ReadFile(DataDir / "text/english.txt");
    std::set<std::string> keys;
    for (const std::string& key : Captures(table, std::regex(R"((?:^|\n)\s*([A-Za-z0-9_]+)\s*=)")))
        keys.insert(key);
    // Texts are named by keys of capitals joined by "_", in the task and menu tables (key, plural, title) and as
    // the text argument of CTask, CreateTextEntity and the screens' AddText.
    const std::vector<std::regex> keyPlaces = {
        std::regex(R"re(["']([A-Z][A-Z0-9]*_[A-Z0-9_]+)["'])re"),
        std::regex(R"re(\b(?:key|plural|title)\s*=\s*["']([^"']+)["'])re"),
        std::regex(R"re(\bCTask\(\s*["']([^"']+)["'])re"),
        std::regex(R"re(\bCTask\(\s*["'][^"']*["']\s*,\s*["']([^"']+)["'])re"),
        std::regex(R"re(\bCreateTextEntity\([^,()]+,\s*["']([^"']+)["'])re"),
        std::regex(R"re(\bAddText\([^,()]+,[^,()]+,\s*["']([^"']+)["'])re"),
    };
    // Words in the keys' shape that the scripts hand to the program, not to the string table.
    const std::set<std::string> notKeys = {"EXIT_TO_MENU"};
    int named = 0;
    for (const SSource& source : Sources({".lua", ".xml"}))
        for (const std::regex& place : keyPlaces)
            for (const std::string& key : Captures(source.text, place))
            {
                if (notKeys.count(key))
                    continue;
                ++named;
                EXPECT_TRUE(keys.count(key)) << source.name << " names the key " << key
                                             << ", which data/text/english.txt lacks";
            }
    EXPECT_GT(named, 40);
}

TEST(DataReferencesTest, EverySoundThatTheScriptsPlayIsLoaded)
{
    std::set<std::string> loaded;
    std::vector<std::pair<std::string, std::string>> played;
    for (const SSource& source : Sources({".lua"}))
    {
        // Loaded by LoadSound (name, file), or listed with its file in a table of sounds.
        for (const std::string& name : Captures(source.text, std::regex(R"re(\bLoadSound\(\s*["']([^"']+)["'])re")))
            loaded.insert(name);
        for (const std::string& name :
             Captures(source.text, std::regex(R"re(\b([A-Za-z_][A-Za-z0-9_]*)\s*=\s*["']data[\\/]+Sounds[\\/])re")))
            loaded.insert(name);
        for (const std::string& name : Captures(
                 source.text, std::regex(R"re(\b(?:PlaySound|StopSound|SetActionSound)\(\s*["']([^"']+)["'])re")))
            played.emplace_back(source.name, name);
    }
    EXPECT_FALSE(played.empty());
    for (const auto& [file, name] : played)
        EXPECT_TRUE(loaded.count(name)) << file << " plays the sound " << name << ", which no script loads";
}

TEST(DataReferencesTest, TheResourceScriptNamesOnlyItsOwnEntriesAndHoldsThoseThatTheProgramAsksFor)
{
    const std::string script = test_support::ReadFile(DataDir / "Resource/main.res");
    std::set<std::string> textures;
    for (const std::string& name : Captures(script, std::regex(R"re(\bTexture\s+"([^"]+)")re")))
        textures.insert(name);
    std::set<std::string> sprites;
    for (const std::string& name : Captures(script, std::regex(R"re(\b(?:Sprite|Animation)\s+"([^"]+)")re")))
        sprites.insert(name);
    const std::vector<std::string> named = Captures(script, std::regex(R"re(\btexture\s*=\s*"([^"]+)")re"));
    EXPECT_FALSE(named.empty());
    for (const std::string& texture : named)
        EXPECT_TRUE(textures.count(texture)) << "main.res names the texture " << texture << ", which it lacks";

    // The program asks the resource script by name for its particle sprites, its logos, the engine's cursor sprite,
    // the cursor animations and the fonts of its list boxes.
    for (const char* name : {"ZoneHighlightParticle", "HintNewParticle", "QuillmoorLogoMini", "TWLogoCredits", "Cursor",
                             "CursorDefault", "CursorActive", "CursorGlass"})
        EXPECT_TRUE(sprites.count(name)) << "the program asks main.res for the sprite or animation " << name;
    const std::vector<std::string> fonts = Captures(script, std::regex(R"re(\bFont\s+"([^"]+)")re"));
    for (const char* name : {"IngameMenu", "Main"})
        EXPECT_NE(std::find(fonts.begin(), fonts.end(), name), fonts.end())
            << "the program asks main.res for the font " << name;
}

} // namespace
