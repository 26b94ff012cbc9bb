#include "src/Base/GameManager/SPlayer.h"
#include "framework/services/ScriptBinding.h"

namespace
{

// Reading gives the profile's own state object; assigning copies the records only, so the profile's state file
// stays its own whatever store a script assigns.
CGameState& GetGameState(SPlayer& player)
{
    return player.m_gameState;
}

void RegisterPlayer()
{
    lua_State* L = Bellwright::CScriptManager::Instance()->GetState();
    luabind::module(L)[luabind::class_<SPlayer>("SPlayer")
                           .property("m_gameState", &GetGameState, &SPlayer::SetGameState)
                           .def_readonly("name", &SPlayer::name)];
}

const bool s_registered = Bellwright::AddScriptBinding(&RegisterPlayer, Bellwright::EScriptBindingOrder::Player);

} // namespace
