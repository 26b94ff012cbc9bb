#pragma once

#include "src/Base/GameManager/PlayerFiles.h"
#include "src/Base/GameManager/SPreferences.h"
#include "src/Screens/Level/CGameState.h"

#include <string>

// A player profile: the name as typed, the saved game state and the preferences. The game manager creates the
// profiles and keeps every one alive until the program ends, so pointers to them stay valid.

struct SPlayer
{
    //! The state is loaded from statePath at once; the preferences start at their initial values.
    SPlayer(const std::string& playerName, const std::string& statePath);

    //! Takes over state's records; the profile's state keeps its own file.
    void SetGameState(const CGameState& state);

    std::string name;
    CGameState m_gameState;
    SPreferences m_preferences;
    //! The state file as it was when last read or written; empty when unknown.
    FileMark m_stateFileMark;
};
