#include "src/Base/GameManager/CGameManager.h"

#include "src/Base/GameManager/PlayerChecksum.h"
#include "src/Base/GameManager/PlayerFiles.h"
#include "src/Base/GameManager/SPlayer.h"
#include "framework/bellwright/CApplication.h"
#include "framework/services/CGameLog.h"
#include "framework/services/XMLDocument.h"
#include "platform/ExitWatchdog.h"
#include "platform/Paths.h"
#include "platform/TextHelpers.h"

#include <algorithm>

// The profiles and their files. The players list names the players and the current one; each player's state file
// holds the state records and the preferences. Each file is built in memory and replaced whole, state files first,
// so that whenever the saving stops every file is either the old one or the new one; a file that is still the one
// the game last read or wrote, holding what it would get, is left alone, so that a save costs what changed, not
// what exists. A damaged file costs only itself: it is moved aside (never deleted), a damaged players list is
// rebuilt from the state files present, and a file that is there but cannot be read is left alone and never
// written over; its player keeps its place.

namespace
{

using Element = XMLDocument::XMLElement;

const char* const kPlayersRootName = "Players";
const char* const kProfilesName = "Profiles";
const char* const kPlayerName = "Player";
const char* const kNameAttribute = "Name";
const char* const kCurrentPlayerAttribute = "CurrentPlayer";
const char* const kDataName = "Data";
const char* const kDataFolder = "data\\";

const char* const kListCorrupted = "profiles list corrupted";
const char* const kProfileCorrupted = "profile corrupted:";

std::string SaveFolder()
{
    const TarnFramework::CEngine* engine = TarnFramework::CEngine::GetInstance();
    return engine ? engine->GetSaveDataPath() : std::string();
}

std::string StatePath(const std::string& name)
{
    return SaveFolder() + kDataFolder + name + kStateFileSuffix;
}

SPlayer* FindExactly(const std::vector<SPlayer*>& players, const std::string& name)
{
    const auto found = std::find_if(players.begin(), players.end(), [&](SPlayer* p) { return p->name == name; });
    return found == players.end() ? nullptr : *found;
}

template <class Players> auto FindIgnoringCase(const Players& players, const std::string& name)
{
    const auto found = std::find_if(players.begin(), players.end(),
                                    [&](const auto& p) { return platform::EqualIgnoringCase(p->name, name); });
    return found == players.end() ? nullptr : &**found;
}

// What one reading of the player files found.
struct SLoadedPlayers
{
    std::vector<std::shared_ptr<SPlayer>> players; //!< in list order
    std::string currentName;                       //!< the saved current player; empty for none
    std::string result;                            //!< for last_players_load_result_
    bool complete = true;                          //!< every file present was read and used
    std::vector<std::string> keptFiles;            //!< files that could not be read or set aside
};

void NoteTrouble(SLoadedPlayers& loaded, const std::string& name)
{
    loaded.result = kProfileCorrupted + name;
    loaded.complete = false;
}

void DropPlayer(SLoadedPlayers& loaded, const std::string& name)
{
    NoteTrouble(loaded, name);
    if (loaded.currentName == name)
        loaded.currentName.clear();
}

// A file that cannot be read now may become readable again (permissions, a mount): the player keeps its place in
// the list, so the name is neither lost nor free for a new player, and starts afresh for this run.
void KeepUnreadPlayer(SLoadedPlayers& loaded, const std::string& name, const std::string& path)
{
    NoteTrouble(loaded, name);
    loaded.players.push_back(std::make_shared<SPlayer>(name, path));
}

void ReadStateFile(SLoadedPlayers& loaded, const std::string& name)
{
    const std::string path = StatePath(name);
    switch (GetFileAccess(path))
    {
    case EFileAccess::Missing:
        CGameLog::Instance()->Warning("Player " + name + " starts afresh: the state file is missing (" + path + ")");
        KeepUnreadPlayer(loaded, name, path);
        return;
    case EFileAccess::Unreadable:
        CGameLog::Instance()->Error("Player " + name +
                                    " keeps its place but starts afresh: the state file cannot be read and is left "
                                    "as it is (" +
                                    path + ")");
        loaded.keptFiles.push_back(path);
        KeepUnreadPlayer(loaded, name, path);
        return;
    case EFileAccess::Readable:
        break;
    }

    XMLDocument document("");
    if (!document.Load(path) || !VerifyChecksum(document, kDataName))
    {
        CGameLog::Instance()->Error("Left out player " + name + ": the state file is damaged (" + path + ")");
        if (!MoveFileAside(path))
            loaded.keptFiles.push_back(path);
        DropPlayer(loaded, name);
        return;
    }
    auto player = std::make_shared<SPlayer>(name, path);
    player->m_preferences.Load(document);
    player->m_stateFileMark = MarkOfFile(path);
    loaded.players.push_back(player);
}

// Names from the files are outside input: they must form a state file name.
bool AcceptName(SLoadedPlayers& loaded, const std::string& name)
{
    const std::string fault = GetPlayerNameFault(name);
    if (fault.empty())
        return true;
    CGameLog::Instance()->Error("Left out a player: " + fault + " (\"" + name + "\")");
    DropPlayer(loaded, name);
    return false;
}

// The state file of exactly that name; a file whose name differs in letter case belongs to another player.
bool HasOwnStateFile(const std::string& name)
{
    const std::string resolved = platform::ResolvePath(StatePath(name));
    const std::string file = name + kStateFileSuffix;
    return resolved.size() >= file.size() && resolved.compare(resolved.size() - file.size(), file.size(), file) == 0 &&
           GetFileAccess(StatePath(name)) != EFileAccess::Missing;
}

void SetTwinAside(SLoadedPlayers& loaded, const std::string& name, const std::string& keptName)
{
    loaded.complete = false;
    if (!HasOwnStateFile(name))
    {
        CGameLog::Instance()->Warning("Set player " + name + " aside: the name differs only in letter case from " +
                                      keptName + "'s, and it has no state file of its own");
        return;
    }
    CGameLog::Instance()->Warning("Set player " + name + " aside with its state file: the name differs only in " +
                                  "letter case from " + keptName + "'s");
    if (!MoveFileAside(StatePath(name), kTwinAsideSuffix))
        loaded.keptFiles.push_back(StatePath(name));
}

// Two players whose names differ only in letter case cannot both stay: on a file system that ignores case they
// would share one state file. The saved current player stays, else the first in list order; the others are set
// aside with their state files, so that nothing of theirs is lost.
std::vector<std::string> SetCaseTwinsAside(SLoadedPlayers& loaded, const std::vector<std::string>& names)
{
    std::vector<std::string> kept;
    for (const std::string& name : names)
    {
        const auto twin = std::find_if(kept.begin(), kept.end(),
                                       [&](const std::string& k) { return platform::EqualIgnoringCase(k, name); });
        if (twin == kept.end())
        {
            kept.push_back(name);
        }
        else if (*twin == name)
        {
            CGameLog::Instance()->Warning("Skipped a second entry of player " + name + " in the players list");
            loaded.complete = false;
        }
        else if (name == loaded.currentName && *twin != name)
        {
            SetTwinAside(loaded, *twin, name);
            *twin = name;
        }
        else
        {
            SetTwinAside(loaded, name, *twin);
        }
    }
    return kept;
}

void ReadStateFiles(SLoadedPlayers& loaded, const std::vector<std::string>& names)
{
    std::vector<std::string> accepted;
    for (const std::string& name : names)
    {
        if (AcceptName(loaded, name))
            accepted.push_back(name);
    }
    for (const std::string& name : SetCaseTwinsAside(loaded, accepted))
        ReadStateFile(loaded, name);
}

void ReadProfiles(SLoadedPlayers& loaded, const Element& profiles)
{
    if (const auto current = profiles.FindAttribute(kCurrentPlayerAttribute))
        loaded.currentName = current->GetValue();
    std::vector<std::string> names;
    for (const auto& child : profiles.GetChildren())
    {
        if (child->GetName() != kPlayerName)
            continue;
        if (const auto name = child->FindAttribute(kNameAttribute))
        {
            names.push_back(name->GetValue());
            continue;
        }
        CGameLog::Instance()->Warning("Skipped a player without a name in the players list");
        loaded.complete = false;
    }
    ReadStateFiles(loaded, names);
}

void RebuildFromStateFiles(SLoadedPlayers& loaded)
{
    ReadStateFiles(loaded, FindStateFileNames(SaveFolder() + kDataFolder));
    loaded.result = kListCorrupted;
    loaded.complete = false;
    CGameLog::Instance()->Warning("Rebuilt the players list from " + ToString(loaded.players.size()) + " state files");
}

SLoadedPlayers ReadPlayerFiles(const std::string& listPath)
{
    SLoadedPlayers loaded;
    switch (GetFileAccess(listPath))
    {
    case EFileAccess::Missing:
        return loaded;
    case EFileAccess::Unreadable:
        CGameLog::Instance()->Error("The players list cannot be read; it is left as it is (" + listPath + ")");
        loaded.keptFiles.push_back(listPath);
        RebuildFromStateFiles(loaded);
        return loaded;
    case EFileAccess::Readable:
        break;
    }

    XMLDocument list("");
    list.Load(listPath);
    const auto profiles = FindPayload(list, kProfilesName);
    if (!VerifyChecksum(list, kProfilesName) || !profiles)
    {
        CGameLog::Instance()->Error("The players list is damaged (" + listPath + ")");
        if (!MoveFileAside(listPath))
            loaded.keptFiles.push_back(listPath);
        RebuildFromStateFiles(loaded);
        return loaded;
    }
    ReadProfiles(loaded, *profiles);
    return loaded;
}

bool IsKept(const std::vector<std::string>& keptFiles, const std::string& path)
{
    return std::find(keptFiles.begin(), keptFiles.end(), path) != keptFiles.end();
}

// Writes the document unless the file is still the one last read or written and holds its text; mark follows the
// file. A file that is there but cannot be read, or a damaged one that could not be set aside, may still hold what
// a player needs: it is never replaced.
bool SaveDocument(const XMLDocument& document, const std::string& path, FileMark& mark,
                  const std::vector<std::string>& keptFiles)
{
    const std::string text = document.GetText();
    if (StillHolds(path, text, mark))
        return true;
    if (GetFileAccess(path) == EFileAccess::Unreadable || IsKept(keptFiles, path))
    {
        CGameLog::Instance()->Error("Failed to save " + path + ": the file there cannot be read, so it is kept");
        return false;
    }
    if (!document.Save(path))
        return false;
    mark = MarkOfFile(path);
    return true;
}

bool SaveStateFile(SPlayer& player, const std::vector<std::string>& keptFiles)
{
    const std::unique_ptr<XMLDocument> document = player.m_gameState.MakeDocument();
    player.m_preferences.Save(*document);
    AppendChecksum(*document, kDataName);
    return SaveDocument(*document, player.m_gameState.GetPath(), player.m_stateFileMark, keptFiles);
}

bool DeleteFile(const std::string& path)
{
    if (GetFileAccess(path) == EFileAccess::Missing)
        return true;
    const std::string resolved = platform::ResolvePath(path);
    if (platform::RemoveFile(resolved))
        return true;
    CGameLog::Instance()->Error("Failed to delete " + resolved);
    return false;
}

} // namespace

std::string CGameManager::GetStatePath(const std::string& name) const
{
    return StatePath(name);
}

SPlayer* CGameManager::GetPlayer(const std::string& name) const
{
    return FindIgnoringCase(players_, name);
}

bool CGameManager::SetCurrPlayer(const std::string& name, bool silent)
{
    if (name.empty())
    {
        current_player_ = nullptr;
        return false;
    }
    SPlayer* player = FindExactly(players_, name);
    if (!player)
    {
        CGameLog::Instance()->Warning("Failed to make a player current: there is no player " + name);
        return false;
    }
    current_player_ = player;
    const SPreferences& preferences = player->m_preferences;
    SetMusicVolume(preferences.m_musicVolume);
    SetSoundVolume(preferences.m_soundVolume);
    SetShowCustomCursor(preferences.m_customCursor);
    if (Bellwright::CApplication* app = Bellwright::CApplication::GetApplication())
    {
        app->SetFullScreen(player->m_preferences.m_fullscreen, silent);
        player->m_preferences.m_fullscreen = app->IsFullScreen();
    }
    return false;
}

bool CGameManager::AddPlayer(const std::string& name)
{
    const std::string fault = GetPlayerNameFault(name);
    if (!fault.empty())
    {
        CGameLog::Instance()->Warning("Failed to add a player: " + fault + " (\"" + name + "\")");
        return false;
    }
    if (FindExactly(players_, name))
        return false;
    if (const SPlayer* other = GetPlayer(name))
    {
        CGameLog::Instance()->Warning("Failed to add player " + name + ": it would share the state file of player " +
                                      other->name);
        return false;
    }

    // A state file left from an earlier player of that name goes, so the new player starts afresh; one that
    // cannot be read is kept, and the name refused.
    const std::string path = GetStatePath(name);
    if (GetFileAccess(path) == EFileAccess::Unreadable || IsKept(m_keptFiles, path))
    {
        CGameLog::Instance()->Error("Failed to add player " + name + ": a state file that cannot be read is there (" +
                                    path + ")");
        return false;
    }
    if (!DeleteFile(path))
        return false;

    auto player = std::make_shared<SPlayer>(name, path);
    const Bellwright::CApplication* app = Bellwright::CApplication::GetApplication();
    player->m_preferences.m_fullscreen = app ? app->IsFullScreen() : true;
    player->m_preferences.m_musicVolume = GetMusicVolume();
    player->m_preferences.m_soundVolume = GetSoundVolume();
    player->m_preferences.m_customCursor = GetShowCustomCursor();
    m_profileRecords.push_back(player);
    players_.push_back(player.get());
    return true;
}

bool CGameManager::DeletePlayer(const std::string& name)
{
    SPlayer* player = FindExactly(players_, name);
    if (!player)
        return false;
    players_.erase(std::find(players_.begin(), players_.end(), player));
    DeleteFile(GetStatePath(name));
    if (current_player_ == player)
        SetCurrPlayer(players_.empty() ? std::string() : players_.front()->name, false);
    return true;
}

SPlayer* CGameManager::GetLastPlayer() const
{
    return players_.empty() ? nullptr : players_.back();
}

int CGameManager::GetProfilesCount() const
{
    return static_cast<int>(players_.size());
}

void CGameManager::SetPlayersFile(const std::string& name)
{
    players_file_path_ = SaveFolder() + name;
}

bool CGameManager::LoadPlayers()
{
    const SLoadedPlayers loaded = ReadPlayerFiles(players_file_path_);
    players_.clear();
    current_player_ = nullptr;
    for (const auto& player : loaded.players)
    {
        m_profileRecords.push_back(player);
        players_.push_back(player.get());
    }
    last_players_load_result_ = loaded.result;
    m_keptFiles = loaded.keptFiles;
    m_playersListMark = MarkOfFile(players_file_path_);

    if (!loaded.currentName.empty())
        SetCurrPlayer(loaded.currentName, true);
    if (!current_player_)
    {
        SetMusicVolume(0.5f);
        SetSoundVolume(0.5f);
        if (Bellwright::CApplication* app = Bellwright::CApplication::GetApplication())
            app->SetFullScreen(true, false);
    }
    return loaded.complete;
}

bool CGameManager::SavePlayers()
{
    return SaveEveryPlayer(false);
}

bool CGameManager::SavePlayersOnTheWayOut()
{
    return SaveEveryPlayer(true);
}

// A failed file is logged with its reason and the save goes on with the others; the profiles stay in memory, so a
// later save may still write it.
bool CGameManager::SaveEveryPlayer(bool reportEachFile)
{
    auto profiles = std::make_shared<Element>(kProfilesName);
    if (current_player_)
        profiles->AddAttribute(kCurrentPlayerAttribute, current_player_->name);
    bool saved = true;
    for (SPlayer* player : players_)
    {
        auto entry = std::make_shared<Element>(kPlayerName);
        entry->AddAttribute(kNameAttribute, player->name);
        profiles->AddElement(entry);
        saved = SaveStateFile(*player, m_keptFiles) && saved;
        if (reportEachFile)
            platform::ExitWatchdog::ReportProgress();
    }

    XMLDocument list(kPlayersRootName);
    list.GetRoot()->AddElement(profiles);
    AppendChecksum(list, kProfilesName);
    return SaveDocument(list, players_file_path_, m_playersListMark, m_keptFiles) && saved;
}
