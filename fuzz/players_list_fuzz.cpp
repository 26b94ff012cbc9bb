#include "fuzz/support/FuzzSupport.h"

#include "src/Base/GameManager/CGameManager.h"
#include "src/Base/GameManager/PlayerChecksum.h"
#include "src/Base/GameManager/PlayerFiles.h"
#include "src/Base/GameManager/SPlayer.h"
#include "framework/services/XMLDocument.h"
#include "framework/tarn/CEngine.h"
#include "platform/TextHelpers.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The players list as the game reads it at start-up, in a save folder that also holds a sound state file
// ("Alpha"), a damaged one ("Beta") and a folder where a state file would be ("Gamma"). The first byte chooses how
// the rest becomes the list: as it is (odd bytes), or read as XML and saved with its checksum made right (even
// bytes), so that the list's contents are read and not only the damaged-list rebuild.
//
// Whatever was loaded must be a list the game can keep: names that form state file names, no two alike ignoring
// case, the current player one of them; saved (every file but an unreadable one), a new manager loads it back
// whole, with the same players in the same order and the same current player.

namespace
{

namespace fs = std::filesystem;

const char* const kListName = "data\\users.xml";
const char* const kProfilesName = "Profiles";

//! The framework's engine owner, only for the save folder it names; never started.
class SaveFolderOwner : public TarnFramework::CEngine
{
public:
    explicit SaveFolderOwner(const std::string& folder) { m_saveDataPath = folder; }
};

const std::string& SaveFolder()
{
    static const std::string folder = fuzz::InputFolder() + "save/";
    static const SaveFolderOwner* const owner = new SaveFolderOwner(folder);
    (void)owner;
    return folder;
}

void WriteFile(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

std::string SoundStateFile(const std::string& path)
{
    CGameState state(path);
    state.AddState("Scene", "Hall");
    const std::unique_ptr<XMLDocument> document = state.MakeDocument();
    SPreferences().Save(*document);
    AppendChecksum(*document, "Data");
    document->Save(path);
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

//! The save folder as each input finds it.
void PrepareSaveFolder()
{
    const fs::path data = fs::path(SaveFolder()) / "data";
    static const std::string alpha = [&]
    {
        fs::create_directories(data);
        return SoundStateFile((data / "Alpha_state.xml").string());
    }();
    std::error_code ignored;
    fs::remove_all(data, ignored);
    fs::create_directories(data / "Gamma_state.xml");
    WriteFile(data / "Alpha_state.xml", alpha);
    WriteFile(data / "Beta_state.xml", "<Data><State Name=\"Scene\"");
}

//! The list as the game finds it: the bytes as they are, or read and saved again with the right checksum.
void WriteList(const std::uint8_t* data, std::size_t size)
{
    const fs::path path = fs::path(SaveFolder()) / "data" / "users.xml";
    WriteFile(path, std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    if (data[0] & 1)
        return;
    XMLDocument list("");
    list.Load(path.string());
    auto& children = list.GetRoot()->GetChildren();
    children.erase(std::remove_if(children.begin(), children.end(),
                                  [](const auto& child) { return child->GetName() == "Checksum"; }),
                   children.end());
    AppendChecksum(list, kProfilesName);
    list.Save(path.string());
}

//! A game manager of its own, as the tests make them (final, so it can go as a whole).
class ListManager final : public CGameManager
{
};

//! A manager that starts from the files, as the game's next run does.
bool LoadInto(std::optional<ListManager>& manager)
{
    manager.emplace();
    manager->SetPlayersFile(kListName);
    return manager->LoadPlayers();
}

std::vector<std::string> Names(const CGameManager& manager)
{
    std::vector<std::string> names;
    for (const SPlayer* player : manager.GetPlayers())
        names.push_back(player->name);
    return names;
}

std::string CurrentName(const CGameManager& manager)
{
    return manager.GetCurrPlayer() ? manager.GetCurrPlayer()->name : std::string();
}

void CheckKeepable(const CGameManager& manager)
{
    const std::vector<SPlayer*>& players = manager.GetPlayers();
    for (std::size_t i = 0; i < players.size(); ++i)
    {
        if (!GetPlayerNameFault(players[i]->name).empty())
            std::abort();
        for (std::size_t j = 0; j < i; ++j)
            if (platform::EqualIgnoringCase(players[i]->name, players[j]->name))
                std::abort();
    }
    const SPlayer* current = manager.GetCurrPlayer();
    if (current && std::find(players.begin(), players.end(), current) == players.end())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    SaveFolder();
    PrepareSaveFolder();
    WriteList(data, size);

    std::optional<ListManager> first;
    LoadInto(first);
    CheckKeepable(*first);
    const std::vector<std::string> names = Names(*first);
    // A player whose state file cannot be read (Gamma's is a folder) stays, and its file is never written.
    const auto unreadable = std::find_if(
        names.begin(), names.end(), [](const std::string& name) { return platform::EqualIgnoringCase(name, "Gamma"); });
    const bool keepsUnreadable = unreadable != names.end();
    if (first->SavePlayers() == keepsUnreadable)
        std::abort();
    const std::string current = CurrentName(*first);
    first.reset();

    std::optional<ListManager> second;
    const std::string result = keepsUnreadable ? "profile corrupted:" + *unreadable : std::string();
    if (LoadInto(second) == keepsUnreadable || second->GetLastPlayersLoadResult() != result ||
        Names(*second) != names || CurrentName(*second) != current)
        std::abort();
    return 0;
}
