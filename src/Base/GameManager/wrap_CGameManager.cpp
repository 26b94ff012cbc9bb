#include "src/Base/GameManager/CGameManager.h"
#include "src/Base/GameManager/SPlayer.h"
#include "framework/bellwright/CSingleton.h"
#include "framework/tarn/CAudioManager.h"
#include "framework/tarn/SEngineServices.h"
#include "framework/services/ScriptBinding.h"

namespace
{

//! A name already loaded keeps its first file. Nothing without an audio device.
void LoadSound(const std::string& name, const std::string& file)
{
    TarnFramework::CAudioManager* audio = TarnFramework::EngineServices()->audioManager;
    if (audio && !audio->FindSound(name))
        audio->LoadSound(name, file, 1.0f);
}

CGameManager* GetGameManager()
{
    return Bellwright::CSingleton<CGameManager>::Instance();
}

void RegisterGameManagerBindings()
{
    lua_State* L = Bellwright::CScriptManager::Instance()->GetState();
    luabind::module(L)[luabind::class_<CGameManager, CScreenController>("CGameManager")
                           .def("GetPlayer", &CGameManager::GetPlayer)
                           .def("GetCurrPlayer", &CGameManager::GetCurrPlayer)
                           .def("SetCurrPlayer", &CGameManager::SetCurrPlayer)
                           .def("AddPlayer", &CGameManager::AddPlayer)
                           .def("DeletePlayer", &CGameManager::DeletePlayer)
                           .def("GetLastPlayer", &CGameManager::GetLastPlayer)
                           .def("GetProfilesCount", &CGameManager::GetProfilesCount)
                           .def("SavePlayers", &CGameManager::SavePlayers)
                           .def("GetMusicVolume", &CGameManager::GetMusicVolume)
                           .def("SetMusicVolume", &CGameManager::SetMusicVolume)
                           .def("GetSoundVolume", &CGameManager::GetSoundVolume)
                           .def("SetSoundVolume", &CGameManager::SetSoundVolume)
                           .def("SetFullScreen", &CGameManager::SetFullScreen)
                           .def("GetFullScreen", &CGameManager::GetFullScreen)
                           .def("GetShowCustomCursor", &CGameManager::GetShowCustomCursor)
                           .def("SetShowCustomCursor", &CGameManager::SetShowCustomCursor)
                           .def("IsDebugTasksMode", &CGameManager::IsDebugTasksMode)
                           .property("last_players_load_result_", &CGameManager::GetLastPlayersLoadResult,
                                     &CGameManager::SetLastPlayersLoadResult),
                       luabind::def("GetGameManager", &GetGameManager), luabind::def("LoadSound", &LoadSound)];
}

const bool s_registered =
    Bellwright::AddScriptBinding(&RegisterGameManagerBindings, Bellwright::EScriptBindingOrder::GameManager);

} // namespace
