#pragma once

#include "src/Base/GameManager/PlayerFiles.h"
#include "src/Screens/CScreenController.h"
#include "framework/services/CResourceManager.h"

#include <memory>
#include <string>
#include <vector>

struct SPlayer;
class Timer;

namespace Bellwright
{
template <class T> class CSingleton;
}

//! The game's central object: the screen controller of the game, owner of the player profiles with the current
//! player, of the global timer of script-level delays, and of the settings that follow the current player (music
//! and sound volume, full screen, the game's own cursor). Scripts reach it as the global "GM".
//!
//! The program's one manager is Bellwright::CSingleton<CGameManager>::Instance(), which also runs the game's
//! start-up script "data/Scripts/GameInit.lua" (with "GM" already set, and the instance already reachable).
//! Tests may build managers of their own, which set "GM" but run no script.
//!
//! The profile and player-file operations live in CGameManager_Players.cpp.
class CGameManager : public CScreenController
{
public:
    //! Sets the script global "GM" to this manager.
    CGameManager();
    //! Cancels the global timer's actions and lets go of the profiles.
    ~CGameManager();
    CGameManager(const CGameManager&) = delete;
    CGameManager& operator=(const CGameManager&) = delete;

    //! The timer of script-level delays that belong to no screen; the application advances it every frame unless
    //! its paused flag is set. Never null.
    Timer* GetTimer() const { return m_globalTimer.get(); }

    //! The texture file name lower-cased (A-Z only) from the texture cache; when that finds no texture and the name
    //! ends in ".png", the same name ending in ".dds". An empty handle (logged) when neither is found.
    static Bellwright::CTextureHandle GetTextureByName(const std::string& name);

    //! Always false: the game has no debug mode for tasks.
    bool IsDebugTasksMode() const { return false; }

    // ---- Profiles (CGameManager_Players.cpp) ----
    //! The first profile whose name equals name ignoring the case of A-Z; null when none.
    SPlayer* GetPlayer(const std::string& name) const;
    SPlayer* GetCurrPlayer() const { return current_player_; } //!< null when no player is current
    //! Makes the profile of exactly that name current and applies its preferences (silent: a refused switch to
    //! windowed mode shows no message). An empty name leaves no player current; an unknown name changes nothing.
    //! Always false.
    bool SetCurrPlayer(const std::string& name, bool silent);
    //! Appends a new profile with the settings in force and an empty state; false when the name is taken or
    //! cannot name a player file.
    bool AddPlayer(const std::string& name);
    //! Removes the profile of exactly that name and deletes its state file; false when there is none.
    bool DeletePlayer(const std::string& name);
    SPlayer* GetLastPlayer() const; //!< the latest loaded or added profile; null when there is none
    int GetProfilesCount() const;
    //! The profiles in list order (the players screen shows them so).
    const std::vector<SPlayer*>& GetPlayers() const { return players_; }

    // ---- Player files (CGameManager_Players.cpp) ----
    //! The players list becomes the save folder followed directly by name.
    void SetPlayersFile(const std::string& name);
    const std::string& GetPlayersFile() const { return players_file_path_; }
    //! Reads the players list and every player's state file and makes the saved current player current again.
    //! False when something could not be read (the outcome also goes to the last load result).
    bool LoadPlayers();
    //! Writes every player's state file, then the players list. False when a file could not be written.
    bool SavePlayers();
    //! SavePlayers as the game's way out does it: each file done tells the exit watchdog that the way out moves on.
    //! Never for a save a script asks for, which could then keep the game from ending by saving in a loop.
    bool SavePlayersOnTheWayOut();
    //! What the last LoadPlayers found wrong: empty, "profiles list corrupted" or "profile corrupted:" and a name.
    const std::string& GetLastPlayersLoadResult() const { return last_players_load_result_; }
    void SetLastPlayersLoadResult(const std::string& result) { last_players_load_result_ = result; }

    // ---- Settings of the current player ----
    //! The current player's preference; 0.5 without one.
    float GetMusicVolume() const;
    //! Sets the audio manager's music volume (clamped there) and stores v unclamped in the current player.
    void SetMusicVolume(float v);
    float GetSoundVolume() const;
    void SetSoundVolume(float v);
    //! The current player's preference (not the mode in force); true without one.
    bool GetFullScreen() const;
    //! Writes "SYSTEM"/"Windowed" to the ini, switches the window mode (a refused switch is reported to the
    //! scripts) and stores the mode in force in the current player.
    void SetFullScreen(bool fullScreen);
    bool GetShowCustomCursor() const; //!< true without a current player
    //! Cursor display mode 1 (the game's cursor) when show, else 3 (the cursor's system cursor).
    void SetShowCustomCursor(bool show);

private:
    friend class Bellwright::CSingleton<CGameManager>;

    //! The program's manager runs the start-up script once it can be reached as the instance.
    void OnSingletonCreated();

    // ---- Player files (CGameManager_Players.cpp) ----
    //! The state file of the player name: the save folder followed by "data\\", name and "_state.xml".
    std::string GetStatePath(const std::string& name) const;
    //! SavePlayers; with reportEachFile, each file done is reported to the exit watchdog as progress.
    bool SaveEveryPlayer(bool reportEachFile);

    std::vector<SPlayer*> players_;     //!< the profiles in file order, later additions at the end; not owned
    SPlayer* current_player_ = nullptr; //!< one of players_, or null
    std::string players_file_path_;     //!< full path of the players list
    std::string last_players_load_result_;
    //! Every profile ever made, deleted ones too: pointers held by scripts stay valid while the manager lives.
    std::vector<std::shared_ptr<SPlayer>> m_profileRecords;
    //! Player files found at loading that could not be read or set aside: never written over.
    std::vector<std::string> m_keptFiles;
    //! The players list as it was when last read or written; empty when unknown.
    FileMark m_playersListMark;
    std::unique_ptr<Timer> m_globalTimer; //!< never null
};
