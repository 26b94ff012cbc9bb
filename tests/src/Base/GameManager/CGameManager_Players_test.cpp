#include "src/Base/GameManager/CGameManager.h"

#include "src/Base/GameManager/PlayerChecksum.h"
#include "src/Base/GameManager/SPlayer.h"
#include "framework/services/ScriptBinding.h"
#include "framework/tarn/CAudioManager.h"
#include "tests/framework/bellwright/AppTestSupport.h"
#include "tests/src/Base/GameManager/PlayerFilesTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <csignal>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <thread>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

namespace fs = std::filesystem;
using app_test::TestApp;
using player_files_test::Golden;
using player_files_test::ReadFile;
using player_files_test::WriteFile;
using Names = std::vector<std::string>;

const char* const kListCorrupted = "profiles list corrupted";

class PlayersTest : public app_test::AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        data = fs::path(save) / "data";
        CGameLog::Instance()->SetFileName(save + "Log.html");
        CGameLog::Instance()->SetMachineDescriber([] { return SMachineDescription(); });
        CGameLog::Instance()->Start();
        fake.desktop = {1280, 1024, 32};
        WriteIni("[SYSTEM]\nWindowed=1\n");
        app = std::make_unique<TestApp>(save, 1024.0f, 768.0f);
        ASSERT_TRUE(app->Initialize());
        manager = NewManager();
    }

    void TearDown() override
    {
        manager.reset();
        app.reset();
        CGameLog::Instance()->SetFileName(std::string());
        AppTest::TearDown();
    }

    std::unique_ptr<CGameManager> NewManager()
    {
        auto made = std::make_unique<CGameManager>();
        made->SetPlayersFile("data\\users.xml");
        return made;
    }

    //! A manager that starts afresh from the files, as the next run of the game does.
    CGameManager& Restart()
    {
        manager.reset();
        manager = NewManager();
        loaded = manager->LoadPlayers();
        return *manager;
    }

    Names PlayerNames() const
    {
        Names names;
        for (const SPlayer* player : manager->GetPlayers())
            names.push_back(player->name);
        return names;
    }

    std::string CurrentName() const { return manager->GetCurrPlayer() ? manager->GetCurrPlayer()->name : "(none)"; }

    std::string StateFile(const std::string& name) const { return (data / (name + "_state.xml")).string(); }
    std::string GameLog() const { return ReadFile(save + "Log.html"); }

    //! Alpha (current, with a record) and Beta saved to disk.
    void SaveTwoPlayers()
    {
        ASSERT_TRUE(manager->AddPlayer("Alpha"));
        ASSERT_TRUE(manager->AddPlayer("Beta"));
        manager->SetCurrPlayer("Alpha", true);
        manager->GetCurrPlayer()->m_gameState.AddState("Scene", "Hall");
        ASSERT_TRUE(manager->SavePlayers());
    }

    std::unique_ptr<TestApp> app;
    std::unique_ptr<CGameManager> manager;
    fs::path data;
    bool loaded = false;
};

TEST_F(PlayersTest, FirstStartFindsNoPlayersAndRequestsDefaults)
{
    app->SetFullScreen(false, true);
    Restart();
    EXPECT_TRUE(loaded);
    EXPECT_EQ(manager->GetProfilesCount(), 0);
    EXPECT_EQ(manager->GetCurrPlayer(), nullptr);
    EXPECT_EQ(manager->GetLastPlayer(), nullptr);
    EXPECT_EQ(manager->GetPlayer("anyone"), nullptr);
    EXPECT_EQ(manager->GetLastPlayersLoadResult(), "");
    EXPECT_FLOAT_EQ(manager->GetMusicVolume(), 0.5f);
    EXPECT_TRUE(app->IsFullScreen());

    // The first save creates the data folder.
    ASSERT_TRUE(manager->SavePlayers());
    EXPECT_EQ(ReadFile(data / "users.xml"), "<Players>\n    <Profiles/>\n    <Checksum Value=\"237\"/>\n</Players>");
}

TEST_F(PlayersTest, PlayersAreAddedChosenDeletedSavedAndReloaded)
{
    ASSERT_TRUE(manager->AddPlayer("Alpha"));
    ASSERT_TRUE(manager->AddPlayer("Beta & \"Co\" <1>"));
    ASSERT_TRUE(manager->AddPlayer("Gamma"));
    EXPECT_EQ(manager->GetCurrPlayer(), nullptr) << "adding chooses no one";
    EXPECT_FALSE(fs::exists(data / "users.xml")) << "adding writes no list";

    EXPECT_FALSE(manager->SetCurrPlayer("Alpha", true));
    manager->SetMusicVolume(0.3f);
    manager->SetSoundVolume(1.0f);
    manager->SetShowCustomCursor(false);
    CGameState& state = manager->GetCurrPlayer()->m_gameState;
    state.AddState("Scene", "Hall");
    state.AddState("Found", "key");
    state.AddState("Found", "lamp");
    manager->GetPlayer("gamma")->m_gameState.AddState("Scene", "Cellar");
    ASSERT_TRUE(manager->SavePlayers());
    EXPECT_TRUE(manager->DeletePlayer("Gamma"));
    EXPECT_FALSE(fs::exists(StateFile("Gamma")));
    ASSERT_TRUE(manager->SavePlayers());

    EXPECT_EQ(ReadFile(data / "users.xml"), Golden("users.xml"));
    EXPECT_EQ(ReadFile(StateFile("Alpha")), Golden("Alpha_state.xml"));
    EXPECT_EQ(ReadFile(StateFile("Beta & \"Co\" <1>")), Golden("Beta_state.xml"));

    Restart();
    EXPECT_TRUE(loaded);
    EXPECT_EQ(manager->GetLastPlayersLoadResult(), "");
    EXPECT_EQ(PlayerNames(), (Names{"Alpha", "Beta & \"Co\" <1>"}));
    EXPECT_EQ(CurrentName(), "Alpha");
    EXPECT_FLOAT_EQ(manager->GetMusicVolume(), 0.3f);
    EXPECT_FLOAT_EQ(manager->GetSoundVolume(), 1.0f);
    EXPECT_FALSE(manager->GetShowCustomCursor());
    EXPECT_EQ(manager->GetCurrPlayer()->m_gameState.GetState("Found").m_values, (Names{"key", "lamp"}));

    // Saving again without changes gives the same bytes.
    ASSERT_TRUE(manager->SavePlayers());
    EXPECT_EQ(ReadFile(data / "users.xml"), Golden("users.xml"));
    EXPECT_EQ(ReadFile(StateFile("Alpha")), Golden("Alpha_state.xml"));
}

TEST_F(PlayersTest, NewPlayersTakeTheSettingsInForceAndAFreshState)
{
    ASSERT_TRUE(manager->AddPlayer("Plain"));
    EXPECT_FLOAT_EQ(manager->GetPlayer("Plain")->m_preferences.m_musicVolume, 0.5f);
    EXPECT_FALSE(manager->GetPlayer("Plain")->m_preferences.m_fullscreen) << "the window mode in force";

    manager->SetCurrPlayer("Plain", true);
    manager->SetMusicVolume(0.3f);
    WriteFile(StateFile("Leftover"), "<GameState><Data><State Name=\"old\" Value=\"1\"/></Data></GameState>");
    ASSERT_TRUE(manager->AddPlayer("Leftover"));
    SPlayer* leftover = manager->GetPlayer("Leftover");
    EXPECT_FLOAT_EQ(leftover->m_preferences.m_musicVolume, 0.3f);
    EXPECT_FALSE(leftover->m_gameState.HasState("old"));
    EXPECT_FALSE(fs::exists(StateFile("Leftover")));
    EXPECT_EQ(CurrentName(), "Plain");
    EXPECT_EQ(manager->GetLastPlayer(), leftover);
}

TEST_F(PlayersTest, NamesAreLookedUpExactlyExceptByGetPlayer)
{
    ASSERT_TRUE(manager->AddPlayer("Alpha"));
    EXPECT_FALSE(manager->AddPlayer("Alpha"));
    // Paths are found ignoring letter case, so "alpha" would share Alpha's state file.
    EXPECT_FALSE(manager->AddPlayer("alpha"));
    EXPECT_NE(GameLog().find("Failed to add player alpha: it would share the state file of player Alpha"),
              std::string::npos);
    EXPECT_EQ(manager->GetPlayer("ALPHA")->name, "Alpha");
    EXPECT_FALSE(manager->DeletePlayer("alpha"));
    EXPECT_EQ(manager->GetProfilesCount(), 1);
}

TEST_F(PlayersTest, NamesThatCannotFormAStateFileAreRefused)
{
    fs::create_directories(fs::path(save) / "outside");
    for (const std::string& name : {std::string(), std::string("../outside/x"), std::string(".."), std::string("a\\b"),
                                    std::string("tab\t"), std::string(201, 'n')})
        EXPECT_FALSE(manager->AddPlayer(name)) << name;
    EXPECT_EQ(manager->GetProfilesCount(), 0);
    EXPECT_NE(GameLog().find("Failed to add a player: the name holds a path separator (\"../outside/x\")"),
              std::string::npos);
}

TEST_F(PlayersTest, ChoosingPlayers)
{
    SaveTwoPlayers();
    manager->SetMusicVolume(0.25f);
    EXPECT_FALSE(manager->SetCurrPlayer("Nobody", false));
    EXPECT_EQ(CurrentName(), "Alpha") << "an unknown name changes nothing";
    EXPECT_FLOAT_EQ(manager->GetMusicVolume(), 0.25f);

    EXPECT_FALSE(manager->SetCurrPlayer("", false));
    EXPECT_EQ(CurrentName(), "(none)");
    EXPECT_FLOAT_EQ(manager->GetMusicVolume(), 0.5f);

    // A windowed preference where windowed mode does not fit ends as full screen.
    manager->GetPlayer("Beta")->m_preferences.m_fullscreen = false;
    fake.desktop = {1024, 768, 32};
    app->FocusLost();
    app->FocusGain();
    manager->SetCurrPlayer("Beta", true);
    EXPECT_TRUE(manager->GetPlayer("Beta")->m_preferences.m_fullscreen);
    EXPECT_TRUE(app->shownMessages.empty()) << "silent";
}

TEST_F(PlayersTest, DeletingPlayers)
{
    SaveTwoPlayers();
    ASSERT_TRUE(manager->AddPlayer("Gamma"));
    EXPECT_FALSE(manager->DeletePlayer("Nobody"));

    EXPECT_TRUE(manager->DeletePlayer("Beta"));
    EXPECT_EQ(CurrentName(), "Alpha");
    EXPECT_TRUE(manager->DeletePlayer("Alpha"));
    EXPECT_EQ(CurrentName(), "Gamma") << "the first remaining player";
    EXPECT_FALSE(fs::exists(StateFile("Alpha")));

    manager->SetMusicVolume(0.2f);
    EXPECT_TRUE(manager->DeletePlayer("Gamma"));
    EXPECT_EQ(CurrentName(), "(none)");
    EXPECT_EQ(manager->GetProfilesCount(), 0);
    EXPECT_FLOAT_EQ(app->GetAudioManager()->GetMusicVolume(), 0.2f) << "the settings stay";
}

struct DamagedFile
{
    const char* what;
    std::function<std::string(const std::string&)> damage; //!< the damaged content from the good one
};

const DamagedFile kDamages[] = {
    {"truncated", [](const std::string& good) { return good.substr(0, good.size() - 20); }},
    {"wrong checksum",
     [](const std::string& good)
     {
         std::string bad = good;
         const std::size_t value = bad.find("Checksum Value=\"") + 16;
         bad.insert(value, "1");
         return bad;
     }},
    {"edited without a new checksum",
     [](const std::string& good)
     {
         std::string bad = good;
         bad.replace(bad.find("\"Beta\""), 6, "\"Bet4\"");
         return bad;
     }},
    {"not XML", [](const std::string&) { return std::string("\x01\x02 garbage"); }},
    {"empty", [](const std::string&) { return std::string(); }},
    {"nested too deeply to read", // the reader would overflow the stack at every start
     [](const std::string& good)
     {
         std::string nested;
         for (int level = 0; level < 50000; ++level)
             nested += "<a>";
         return good.substr(0, good.find('>') + 1) + nested;
     }},
};

TEST_F(PlayersTest, ADamagedPlayersListIsMovedAsideAndRebuiltFromTheStateFiles)
{
    for (const DamagedFile& damage : kDamages)
    {
        SCOPED_TRACE(damage.what);
        fs::remove_all(data);
        manager.reset();
        manager = NewManager();
        SaveTwoPlayers();
        const std::string bad = damage.damage(ReadFile(data / "users.xml"));
        WriteFile(data / "users.xml", bad);
        const std::string alpha = ReadFile(StateFile("Alpha"));

        Restart();
        EXPECT_FALSE(loaded);
        EXPECT_EQ(manager->GetLastPlayersLoadResult(), kListCorrupted);
        EXPECT_EQ(PlayerNames(), (Names{"Alpha", "Beta"}));
        EXPECT_EQ(CurrentName(), "(none)");
        EXPECT_EQ(manager->GetPlayer("Alpha")->m_gameState.GetState("Scene").m_values, Names{"Hall"});
        EXPECT_EQ(ReadFile(data / "users.xml.damaged"), bad);
        EXPECT_EQ(ReadFile(StateFile("Alpha")), alpha) << "the state files stay";
    }
}

TEST_F(PlayersTest, AListWithoutProfilesCountsAsDamaged)
{
    SaveTwoPlayers();
    WriteFile(data / "users.xml", "<Players/>");
    Restart();
    EXPECT_EQ(manager->GetLastPlayersLoadResult(), kListCorrupted);
    EXPECT_EQ(manager->GetProfilesCount(), 2);
    EXPECT_EQ(ReadFile(data / "users.xml.damaged"), "<Players/>");
}

TEST_F(PlayersTest, ADamagedStateFileCostsOnlyItsPlayer)
{
    for (const DamagedFile& damage : kDamages)
    {
        if (std::string(damage.what) == "edited without a new checksum")
            continue; // Beta's file does not hold its name
        SCOPED_TRACE(damage.what);
        fs::remove_all(data);
        manager.reset();
        manager = NewManager();
        SaveTwoPlayers();
        ASSERT_TRUE(manager->AddPlayer("Gamma"));
        ASSERT_TRUE(manager->SavePlayers());
        const std::string bad = damage.damage(ReadFile(StateFile("Alpha")));
        WriteFile(StateFile("Alpha"), bad);

        Restart();
        EXPECT_FALSE(loaded);
        EXPECT_EQ(manager->GetLastPlayersLoadResult(), "profile corrupted:Alpha");
        EXPECT_EQ(PlayerNames(), (Names{"Beta", "Gamma"}));
        EXPECT_EQ(CurrentName(), "(none)") << "Alpha was current";
        EXPECT_FLOAT_EQ(manager->GetMusicVolume(), 0.5f);
        EXPECT_EQ(ReadFile(StateFile("Alpha") + ".damaged"), bad);
        EXPECT_FALSE(fs::exists(StateFile("Alpha")));
    }
}

TEST_F(PlayersTest, AStateValueHoldingAZeroByteKeepsItsPlayerThroughTheNextStart)
{
    const std::string zeros("a\0b", 3);
    SaveTwoPlayers();
    manager->GetCurrPlayer()->m_gameState.AddState("Note", zeros);
    manager->GetCurrPlayer()->m_gameState.AddState(zeros, "named");
    ASSERT_TRUE(manager->SavePlayers());

    Restart();
    EXPECT_EQ(manager->GetLastPlayersLoadResult(), "");
    ASSERT_EQ(PlayerNames(), (Names{"Alpha", "Beta"}));
    CGameState& state = manager->GetPlayer("Alpha")->m_gameState;
    EXPECT_EQ(state.GetState("Note").m_values, std::vector<std::string>{zeros});
    EXPECT_EQ(state.GetState(zeros).m_values, std::vector<std::string>{"named"});
}

TEST_F(PlayersTest, AStateFileStrippedOfItsChecksumIsDamaged)
{
    SaveTwoPlayers();
    ASSERT_TRUE(manager->AddPlayer("Gamma"));
    ASSERT_TRUE(manager->SavePlayers());
    std::string gamma = ReadFile(StateFile("Gamma"));
    gamma.erase(gamma.find("    <Checksum"), gamma.find("</GameState>") - gamma.find("    <Checksum"));
    WriteFile(StateFile("Gamma"), gamma);

    Restart();
    EXPECT_EQ(manager->GetLastPlayersLoadResult(), "profile corrupted:Gamma");
    EXPECT_EQ(PlayerNames(), (Names{"Alpha", "Beta"}));
    EXPECT_EQ(CurrentName(), "Alpha");
    EXPECT_TRUE(fs::exists(StateFile("Gamma") + ".damaged"));
}

// A state file that cannot be read now is no damaged file: it may be readable again later. Its player keeps its
// place (starting afresh for this run), the file is never written over, and the name is not free for a new player.
TEST_F(PlayersTest, AStateFileThatCannotBeReadNowKeepsItsPlayerAndItsFile)
{
    struct Case
    {
        const char* what;
        std::function<void(const std::string&)> make; //!< puts it in place of the file at the path
        bool kept;                                    //!< it stays as it is through saving
    };
    const Case cases[] = {
        {"missing", [](const std::string& path) { fs::remove(path); }, false},
        {"a folder in its place",
         [](const std::string& path)
         {
             fs::remove(path);
             fs::create_directories(path);
             WriteFile(fs::path(path) / "inside", "kept");
         },
         true},
        {"a FIFO in its place",
         [](const std::string& path)
         {
             fs::remove(path);
             ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
         },
         true},
        {"a link to a device",
         [](const std::string& path)
         {
             fs::remove(path);
             fs::create_symlink("/dev/zero", path);
         },
         true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        fs::remove_all(data);
        manager.reset();
        manager = NewManager();
        SaveTwoPlayers();
        manager->SetCurrPlayer("Beta", true);
        ASSERT_TRUE(manager->SavePlayers());
        c.make(StateFile("Beta"));

        Restart();
        EXPECT_FALSE(loaded);
        EXPECT_EQ(PlayerNames(), (Names{"Alpha", "Beta"}));
        EXPECT_EQ(CurrentName(), "Beta");
        EXPECT_FALSE(manager->GetCurrPlayer()->m_gameState.HasState("Scene"));
        EXPECT_EQ(manager->GetLastPlayersLoadResult(), "profile corrupted:Beta");
        EXPECT_FALSE(manager->AddPlayer("Beta")) << "the same name again never replaces the player";

        EXPECT_EQ(manager->SavePlayers(), !c.kept);
        Restart();
        EXPECT_EQ(PlayerNames(), (Names{"Alpha", "Beta"})) << "the list still names the player";
        EXPECT_EQ(CurrentName(), "Beta");
        EXPECT_EQ(manager->GetPlayer("Alpha")->m_gameState.GetState("Scene").m_values, Names{"Hall"});
        if (!c.kept)
        {
            EXPECT_TRUE(loaded) << "the missing file was written afresh";
            continue;
        }
        EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(StateFile("Beta"))));
        EXPECT_NE(GameLog().find("Player Beta keeps its place but starts afresh: the state file cannot be read"),
                  std::string::npos);
    }
}

TEST_F(PlayersTest, FilesThatCannotBeReadOrSetAsideAreNeverWrittenOver)
{
    SaveTwoPlayers();
    fs::rename(data / "users.xml", data / "saved.xml");
    fs::create_directories(data / "users.xml");
    Restart();
    EXPECT_EQ(manager->GetLastPlayersLoadResult(), kListCorrupted);
    EXPECT_EQ(PlayerNames(), (Names{"Alpha", "Beta"})) << "rebuilt from the state files";
    EXPECT_FALSE(manager->SavePlayers());
    EXPECT_TRUE(fs::is_directory(data / "users.xml"));
    EXPECT_NE(GameLog().find("the file there cannot be read, so it is kept"), std::string::npos);

    // A damaged list or state file whose every spare name is taken stays where it is, unchanged.
    fs::remove(data / "users.xml");
    WriteFile(data / "users.xml", "damaged list");
    WriteFile(StateFile("Beta"), "damaged state");
    for (int attempt = 1; attempt <= 1000; ++attempt)
    {
        const std::string suffix = ".damaged" + (attempt == 1 ? std::string() : "-" + std::to_string(attempt));
        WriteFile(data / ("users.xml" + suffix), "older");
        WriteFile(StateFile("Beta") + suffix, "older");
    }
    Restart();
    EXPECT_EQ(PlayerNames(), Names{"Alpha"});
    EXPECT_FALSE(manager->AddPlayer("Beta")) << "its file is kept";
    ASSERT_TRUE(manager->AddPlayer("Gamma"));
    EXPECT_FALSE(manager->SavePlayers());
    EXPECT_EQ(ReadFile(data / "users.xml"), "damaged list");
    EXPECT_EQ(ReadFile(StateFile("Beta")), "damaged state");
    EXPECT_TRUE(fs::exists(StateFile("Gamma"))) << "the other files are saved";
    EXPECT_NE(GameLog().find("Failed to move a file aside: every spare name is taken"), std::string::npos);
}

// Names that differ only in letter case (a list written by hand or by another build): one of them stays, the
// saved current player when it is among them, and the others are set aside with their state files.
TEST_F(PlayersTest, PlayersWhoseNamesDifferOnlyInCaseAreSetAsideWithTheirFiles)
{
    struct Case
    {
        const char* current;
        const char* stays;
    };
    const Case cases[] = {{"Ann", "Ann"}, {"ann", "ann"}, {"ANN", "ANN"}, {"Ben", "Ann"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.current);
        fs::remove_all(data);
        XMLDocument list("Players");
        auto profiles = std::make_shared<XMLDocument::XMLElement>("Profiles");
        profiles->AddAttribute("CurrentPlayer", c.current);
        for (const char* name : {"Ann", "Ben", "ann", "ANN"})
        {
            auto player = std::make_shared<XMLDocument::XMLElement>("Player");
            player->AddAttribute("Name", name);
            profiles->AddElement(player);
            CGameState state(StateFile("new"));
            state.AddState("Owner", name);
            std::unique_ptr<XMLDocument> document = state.MakeDocument();
            AppendChecksum(*document, "Data");
            // Written by exact name: the game itself would find the first of them ignoring case.
            WriteFile(StateFile(name), document->GetRoot()->GetString(std::string()));
        }
        list.GetRoot()->AddElement(profiles);
        AppendChecksum(list, "Profiles");
        ASSERT_TRUE(list.Save((data / "users.xml").string()));

        Restart();
        EXPECT_EQ(PlayerNames(), (Names{c.stays, "Ben"}));
        EXPECT_EQ(manager->GetPlayer(c.stays)->m_gameState.GetState("Owner").m_values, Names{c.stays});
        EXPECT_EQ(CurrentName(), c.current);
        for (const char* name : {"Ann", "ann", "ANN"})
        {
            if (std::string(name) == c.stays)
                continue;
            EXPECT_FALSE(fs::exists(StateFile(name))) << name;
            EXPECT_NE(ReadFile(StateFile(name) + ".case-twin").find("Value=\"" + std::string(name) + "\""),
                      std::string::npos)
                << name;
            EXPECT_NE(GameLog().find("Set player " + std::string(name) + " aside with its state file"),
                      std::string::npos);
        }
        ASSERT_TRUE(manager->SavePlayers());
        Restart();
        EXPECT_TRUE(loaded) << "nothing left to set aside";
        EXPECT_EQ(PlayerNames(), (Names{c.stays, "Ben"}));
    }
}

TEST_F(PlayersTest, NamesFromTheFilesCannotReachOutsideTheDataFolder)
{
    const fs::path outside = fs::path(save) / "outside_state.xml";
    WriteFile(outside, "precious");
    XMLDocument list("Players");
    auto profiles = std::make_shared<XMLDocument::XMLElement>("Profiles");
    profiles->AddAttribute("CurrentPlayer", "../outside");
    for (const char* name : {"../outside", "Alpha", "alpha"})
    {
        auto player = std::make_shared<XMLDocument::XMLElement>("Player");
        player->AddAttribute("Name", name);
        profiles->AddElement(player);
    }
    list.GetRoot()->AddElement(profiles);
    AppendChecksum(list, "Profiles");
    ASSERT_TRUE(list.Save((data / "users.xml").string()));
    WriteFile(StateFile("Alpha"), "<GameState/>");

    Restart();
    EXPECT_EQ(ReadFile(outside), "precious");
    EXPECT_EQ(PlayerNames(), Names{"Alpha"}) << "one file cannot serve two players";
    EXPECT_EQ(manager->GetLastPlayersLoadResult(), "profile corrupted:../outside");
    EXPECT_EQ(CurrentName(), "(none)");
}

TEST_F(PlayersTest, AssigningAGameStateCopiesItsRecordsOnly)
{
    SaveTwoPlayers();
    Bellwright::CScriptManager* scripts = Bellwright::CScriptManager::Instance();
    scripts->SetGlobal("player", manager->GetPlayer("Alpha"));
    scripts->SetGlobal("other", (data / "other.xml").string());
    scripts->RunString("local s = CGameState(other)\n"
                       "s:AddState('Scene', 'Garden')\n"
                       "player.m_gameState = s\n"
                       "player.m_gameState:AddState('Extra', '1')\n"
                       "pcall(function() player.name = 'Other' end)\n"
                       "playerName = player.name\n"
                       "player = nil other = nil collectgarbage()");
    const CGameState& state = manager->GetPlayer("Alpha")->m_gameState;
    EXPECT_EQ(state.GetPath(), save + "data\\Alpha_state.xml");
    EXPECT_TRUE(state.HasState("Extra"));
    ASSERT_TRUE(manager->SavePlayers());
    EXPECT_FALSE(fs::exists(data / "other.xml"));
    CGameState reloaded(StateFile("Alpha"));
    EXPECT_EQ(reloaded.GetState("Scene").m_values, Names{"Garden"});
    EXPECT_EQ(luabind::object_cast<std::string>(luabind::globals(scripts->GetState())["playerName"]), "Alpha");
}

TEST_F(PlayersTest, ScriptsManagePlayersThroughTheManager)
{
    Bellwright::CScriptManager* scripts = Bellwright::CScriptManager::Instance();
    scripts->RunString("local before = tostring(GM:GetLastPlayer()) .. tostring(GM:GetPlayer('x'))\n"
                       "local added = GM:AddPlayer('Ann') and not GM:AddPlayer('../x')\n"
                       "GM:SetCurrPlayer('Ann', true)\n"
                       "local saved = GM:SavePlayers()\n"
                       "scriptResult = before .. ' ' .. tostring(added) .. ' ' .. GM:GetCurrPlayer().name .. ' ' ..\n"
                       "    GM:GetProfilesCount() .. ' ' .. tostring(saved) .. ' ' .. GM:GetPlayer('ANN').name");
    EXPECT_EQ(luabind::object_cast<std::string>(luabind::globals(scripts->GetState())["scriptResult"]),
              "nilnil true Ann 1 true Ann");
    EXPECT_TRUE(fs::exists(StateFile("Ann")));
}

// Each save replaces a file by a new one (a new inode), so the inodes tell which files a save wrote.
std::map<std::string, ino_t> InodesOf(const fs::path& folder)
{
    std::map<std::string, ino_t> inodes;
    for (const auto& entry : fs::directory_iterator(folder))
    {
        struct stat status = {};
        ::stat(entry.path().c_str(), &status);
        inodes[entry.path().filename().string()] = status.st_ino;
    }
    return inodes;
}

std::vector<std::string> ChangedFiles(const std::map<std::string, ino_t>& before,
                                      const std::map<std::string, ino_t>& after)
{
    std::vector<std::string> changed;
    for (const auto& [file, inode] : after)
    {
        const auto old = before.find(file);
        if (old == before.end() || old->second != inode)
            changed.push_back(file);
    }
    return changed;
}

TEST_F(PlayersTest, ASaveWritesOnlyTheFilesWhoseContentChanged)
{
    constexpr int kPlayers = 50;
    for (int i = 0; i < kPlayers; ++i)
        ASSERT_TRUE(manager->AddPlayer("Player " + std::to_string(i)));
    manager->SetCurrPlayer("Player 0", true);
    ASSERT_TRUE(manager->SavePlayers());
    auto before = InodesOf(data);
    ASSERT_EQ(before.size(), kPlayers + 1u);

    manager->GetPlayer("Player 7")->m_gameState.AddState("Scene", "Hall");
    ASSERT_TRUE(manager->SavePlayers());
    auto after = InodesOf(data);
    EXPECT_EQ(ChangedFiles(before, after), Names{"Player 7_state.xml"});

    // Nothing changed: nothing is written, also right after a start that read the files.
    ASSERT_TRUE(manager->SavePlayers());
    EXPECT_EQ(InodesOf(data), after);
    Restart();
    ASSERT_TRUE(loaded);
    ASSERT_TRUE(manager->SavePlayers());
    EXPECT_EQ(InodesOf(data), after);

    // A new current player changes the list; a file gone from the disk is written again.
    fs::remove(StateFile("Player 3"));
    manager->SetCurrPlayer("Player 9", true);
    before = InodesOf(data);
    ASSERT_TRUE(manager->SavePlayers());
    after = InodesOf(data);
    EXPECT_EQ(ChangedFiles(before, after), (Names{"Player 3_state.xml", "users.xml"}));
    Restart();
    EXPECT_TRUE(loaded);
    EXPECT_EQ(CurrentName(), "Player 9");
    EXPECT_EQ(manager->GetPlayer("Player 7")->m_gameState.GetState("Scene").m_values, Names{"Hall"});
}

// A change on disk that keeps the file's size. fs::last_write_time keeps nanoseconds.
struct SDiskChange
{
    const char* what;
    void (*change)(const std::string& path, const std::string& edited);
};

// The same inode, written over. The file clock is coarse, so the edit could carry the game's own write time; it is
// dated a second later, as an edit made after that tick is.
void EditInPlace(const std::string& path, const std::string& edited)
{
    const fs::file_time_type written = fs::last_write_time(path);
    std::fstream(path, std::ios::in | std::ios::out | std::ios::binary).write(edited.data(), edited.size());
    fs::last_write_time(path, written + std::chrono::seconds(1));
}

// A new file renamed over the old one, as `sed -i` does; it keeps the old file's time, so only its inode tells.
void ReplaceKeepingTheTime(const std::string& path, const std::string& edited)
{
    const fs::file_time_type written = fs::last_write_time(path);
    WriteFile(path + ".new", edited);
    fs::last_write_time(path + ".new", written);
    fs::rename(path + ".new", path);
}

// A save skips a file only while it is the very file the game last read or wrote: one changed on disk since, its
// size kept, is written again, so that the next start reads every player whole.
TEST_F(PlayersTest, AFileChangedOnDiskIsWrittenAgainByTheNextSave)
{
    const SDiskChange changes[] = {{"edited in place", &EditInPlace}, {"replaced", &ReplaceKeepingTheTime}};
    // Each file with a word of it that the change alters.
    const std::pair<std::string, std::string> files[] = {{"Alpha_state.xml", "Hall"}, {"users.xml", "Beta"}};
    for (const SDiskChange& change : changes)
        for (const auto& [file, word] : files)
            for (const bool readAtStart : {false, true})
            {
                SCOPED_TRACE(std::string(change.what) + " " + file + (readAtStart ? " after a start" : ""));
                fs::remove_all(data);
                manager.reset();
                manager = NewManager();
                SaveTwoPlayers();
                if (readAtStart)
                    Restart();
                const std::string path = (data / file).string();
                const std::string saved = ReadFile(path);
                std::string edited = saved;
                edited[edited.find(word) + 1] = 'x';
                change.change(path, edited);

                ASSERT_TRUE(manager->SavePlayers());
                EXPECT_EQ(ReadFile(path), saved);
                const auto written = InodesOf(data);
                ASSERT_TRUE(manager->SavePlayers());
                EXPECT_EQ(InodesOf(data), written) << "the file written is known again";

                Restart();
                EXPECT_TRUE(loaded);
                EXPECT_EQ(manager->GetLastPlayersLoadResult(), "");
                EXPECT_EQ(PlayerNames(), (Names{"Alpha", "Beta"}));
                EXPECT_EQ(CurrentName(), "Alpha");
                SPlayer* alpha = manager->GetPlayer("Alpha");
                EXPECT_TRUE(alpha && alpha->m_gameState.GetState("Scene").m_values == Names{"Hall"});
            }
}

// Files may grow no larger than limit while it stands (the way a nearly full disk refuses a file).
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t limit)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit reduced = {limit, m_old.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &reduced);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_old = {};
    void (*m_oldHandler)(int) = nullptr;
};

// A file that cannot be written is named in the log with the reason, on standard error when the log cannot be
// written either; the save reports the failure, and the player, kept in memory, reaches the disk with a later save.
TEST_F(PlayersTest, AFailedSaveIsReportedAndALaterSaveMayStillSucceed)
{
    SaveTwoPlayers();
    const std::string large(200000, 'x');
    manager->GetPlayer("Beta")->m_gameState.AddState("Large", large);
    ASSERT_TRUE(manager->AddPlayer("Gamma"));
    const std::string failure = "Failed to save XML document: the file cannot be written: File too large (" +
                                manager->GetPlayer("Beta")->m_gameState.GetPath() + ")";
    {
        const FileSizeLimit limit(100000);
        EXPECT_FALSE(manager->SavePlayers());
    }
    EXPECT_NE(GameLog().find(failure), std::string::npos);
    EXPECT_TRUE(fs::exists(StateFile("Gamma"))) << "the other files are saved";
    const std::string log = GameLog();
    {
        const FileSizeLimit limit(log.size() / 2);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(manager->SavePlayers());
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_NE(errors.find("Error: " + failure), std::string::npos) << errors;
    }
    EXPECT_EQ(GameLog(), log) << "the log could not be written";

    ASSERT_TRUE(manager->SavePlayers());
    Restart();
    EXPECT_TRUE(loaded);
    EXPECT_EQ(PlayerNames(), (Names{"Alpha", "Beta", "Gamma"}));
    EXPECT_EQ(manager->GetPlayer("Beta")->m_gameState.GetState("Large").m_values, Names{large});
}

// Every player's records for a round of saves: "Round" with the number, two lists whose values carry it, and
// "Since", which never changes.
void SetRound(SPlayer& player, int round)
{
    CGameState& state = player.m_gameState;
    const std::string tag = std::to_string(round);
    state.SetState("Round", tag);
    state.GetState("Notes").m_values = {"note a " + tag, "note b " + tag, "note c " + tag};
    state.GetState("Found").m_values.assign(4, "found " + tag);
    state.GetState("Since").m_values = {player.name};
}

// The round a player's file was saved in, after checking that each of its records is whole and from that round.
int CheckedRoundOf(SPlayer& player)
{
    CGameState& state = player.m_gameState;
    for (const char* name : {"Round", "Notes", "Found", "Since"})
        EXPECT_TRUE(state.HasState(name)) << player.name << " lost " << name;
    if (!state.HasState("Round"))
        return -1;
    const int round = std::stoi(state.GetState("Round").Get(0));
    const std::string tag = std::to_string(round);
    EXPECT_EQ(state.GetState("Notes").m_values, (Names{"note a " + tag, "note b " + tag, "note c " + tag}))
        << player.name;
    EXPECT_EQ(state.GetState("Found").m_values, Names(4, "found " + tag)) << player.name;
    EXPECT_EQ(state.GetState("Since").m_values, Names{player.name});
    return round;
}

// The child's loop: every round, from first on, gives every player new values and saves; a byte on the pipe marks
// the first save.
[[noreturn]] void SaveUntilKilled(CGameManager& manager, int first, int beat)
{
    for (int i = first;; ++i)
    {
        for (SPlayer* player : manager.GetPlayers())
            SetRound(*player, i);
        manager.SavePlayers();
        if (i == first)
            (void)!::write(beat, "x", 1);
    }
}

// The rounds the files hold after a child that saved rounds from first on was killed: each file is the one before
// the child (a round below first) or one the child wrote. The child writes the files one by one in list order, so
// the files it has written lead the list, and their rounds differ by at most one, the newer in front.
::testing::AssertionResult AreWholeSaves(const std::vector<int>& rounds, int first)
{
    std::size_t written = 0;
    while (written < rounds.size() && rounds[written] >= first)
        ++written;
    for (std::size_t k = 0; k < rounds.size(); ++k)
    {
        const bool fits =
            k < written ? rounds[k] <= rounds[0] && rounds[k] >= rounds[0] - 1 && (k == 0 || rounds[k] <= rounds[k - 1])
                        : rounds[k] < first;
        if (!fits)
            return ::testing::AssertionFailure() << "player " << k << " holds round " << rounds[k];
    }
    return ::testing::AssertionSuccess();
}

// A child process saves in a loop, each round with new values, and is killed at a random moment; the files it
// leaves must always load whole, with every player and every record, each with its old or its new value. Up to
// 300 kills, fewer when they take longer than about 20 s, but never fewer than 40.
TEST_F(PlayersTest, KillingTheGameWhileItSavesNeverLosesAPlayerOrARecord)
{
    SaveTwoPlayers();
    ASSERT_TRUE(manager->AddPlayer("Gamma"));
    for (SPlayer* player : manager->GetPlayers())
        SetRound(*player, 0);
    ASSERT_TRUE(manager->SavePlayers());

    constexpr int kMostKills = 300;
    constexpr int kLeastKills = 40;
    const auto budget = std::chrono::seconds(20);
    const auto begin = std::chrono::steady_clock::now();
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(manager->SavePlayers());
    const auto oneSave = (std::chrono::steady_clock::now() - begin) / 5;
    std::uniform_int_distribution<long> delay(
        0, 3 * std::chrono::duration_cast<std::chrono::microseconds>(oneSave).count());
    std::mt19937 random(20261214);
    int kills = 0;
    int first = 1; // the first round the next child saves
    while (kills < kMostKills && (kills < kLeastKills || std::chrono::steady_clock::now() - begin < budget))
    {
        SCOPED_TRACE(kills);
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            SaveUntilKilled(*manager, first, ready[1]);
        ::close(ready[1]);
        // Mostly the kill falls anywhere in the three saves after the child's first one; every fourth time it falls
        // early, before or in that first save.
        char beat = 0;
        if (random() % 4 != 0)
        {
            ASSERT_EQ(::read(ready[0], &beat, 1), 1);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(ready[0]);
        ASSERT_TRUE(WIFSIGNALED(status));
        ++kills;

        Restart();
        ASSERT_TRUE(loaded) << manager->GetLastPlayersLoadResult();
        ASSERT_EQ(PlayerNames(), (Names{"Alpha", "Beta", "Gamma"}));
        ASSERT_EQ(CurrentName(), "Alpha");
        ASSERT_EQ(manager->GetPlayer("Alpha")->m_gameState.GetState("Scene").m_values, Names{"Hall"});
        // Files are replaced one by one in list order, each either the old one or the new one.
        std::vector<int> rounds;
        for (const char* name : {"Alpha", "Beta", "Gamma"})
            rounds.push_back(CheckedRoundOf(*manager->GetPlayer(name)));
        ASSERT_TRUE(AreWholeSaves(rounds, first)) << rounds[0] << " " << rounds[1] << " " << rounds[2];
        first = 1 + *std::max_element(rounds.begin(), rounds.end());
    }
    std::printf("[          ] %d kills while saving\n", kills);
    RecordProperty("kills", kills);
}

} // namespace
