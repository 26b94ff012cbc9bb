#include "src/Base/GameManager/SPlayer.h"

SPlayer::SPlayer(const std::string& name, const std::string& statePath) : name(name), m_gameState(statePath) {}

void SPlayer::SetGameState(const CGameState& state)
{
    m_gameState.CopyRecordsFrom(state);
}
