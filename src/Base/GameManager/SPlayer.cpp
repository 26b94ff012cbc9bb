/*
 * Builds a profile from its name and state path, and replaces its state records.
 */
#include "src/Base/GameManager/SPlayer.h"

SPlayer::SPlayer(const std::string& playerName, const std::string& statePath) : name(playerName), m_gameState(statePath)
{
}

void SPlayer::SetGameState(const CGameState& state)
{
    m_gameState.CopyRecordsFrom(state);
}
